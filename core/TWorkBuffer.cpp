/*
 * Gives access to lines by an index that may be out of range.
 */
#include "TWorkBuffer.h"

const std::string& TWorkBuffer::line(std::size_t index) const
{
    // Static, because the caller gets a reference to it.
    static const std::string empty;
    return index < lines_.size() ? lines_[index] : empty;
}

void TWorkBuffer::replace(std::size_t index, std::string text)
{
    if (index < lines_.size())
        lines_[index] = std::move(text);
    else
        lines_.push_back(std::move(text));
}
