// Text in the locale's 8-bit encoding, the way the commands, the run-time
// routines and the file system hold it, to Qt's text and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zarkel {

QString fromLocal8Bit(std::string_view text);

std::string toLocal8Bit(const QString& text);

} // namespace zarkel
