#pragma once

#include <QtGlobal>

// Shows the busy cursor over the program's windows while it lives, when the action it guards
// works on enough text to take a noticeable time; the window then never looks dead. Guards nest.
class TBusyCursor
{
public:
    explicit TBusyCursor(qsizetype characters);
    ~TBusyCursor();

    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool shown;
};
