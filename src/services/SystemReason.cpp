/*
 * Looks up the errno message in the standard generic category and decodes it from the locale's
 * 8-bit encoding.
 */
#include "SystemReason.h"

#include <system_error>

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::generic_category().message(error));
}
