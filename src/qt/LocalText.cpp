#include "qt/LocalText.h"

#include <QByteArray>

namespace zarkel {

QString fromLocal8Bit(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

std::string toLocal8Bit(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace zarkel
