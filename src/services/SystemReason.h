#pragma once

#include <QString>

// The system's own words for an errno value, for the messages a user reads.
QString SystemReason(int error);
