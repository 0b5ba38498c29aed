#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The ordered list of lines the generator assembles its output in.
class TWorkBuffer
{
public:
    void clear() { lines_.clear(); }
    void append(std::string line) { lines_.push_back(std::move(line)); }

    // Past the last line reads as an empty text.
    const std::string& line(std::size_t index) const;

    // Replacing at or past the end appends a new line.
    void replace(std::size_t index, std::string text);

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
