#pragma once

#include <random>
#include <string>

// A dialog call made up at random, valid or not, for the compiler to judge.
struct RandomCall
{
    std::string statement;
    // A compiler directive stands inside the call, so what it compiles depends on the defines.
    bool directive = false;
};

// MessageDlg and QuestionDlg calls of every form Read Code meets: literals with '', codes, ^M,
// line break constants, brackets, comments of the three kinds between tokens, nested or not,
// any letter case, button sets with constants, ranges and arithmetic, help contexts, default
// buttons, captions, qualifiers; now and then a fault the compilers or the LCL refuse.
RandomCall MakeRandomCall(std::mt19937& random);
