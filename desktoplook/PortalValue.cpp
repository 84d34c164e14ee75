/*
 * Unwraps a portal answer to its innermost value, then checks that value's exact type; both
 * readers call PortalValue first, so any wrapping depth up to eight gives the same result.
 */
#include "PortalValue.h"

#include <QDBusVariant>

namespace calc
{

QVariant PortalValue(const QVariant& answer)
{
    QVariant value = answer;
    // A bound on the depth, for an answer that nests without end.
    for (int depth = 0; depth < 8 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<unsigned> PortalColorScheme(const QVariant& answer)
{
    const QVariant value = PortalValue(answer);
    if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
    const unsigned scheme = value.toUInt();
    // An unsigned 3 or above is refused like a wrong type, so callers only ever see 0, 1 or 2.
    if (scheme > 2) return std::nullopt;
    return scheme;
}

std::optional<bool> PortalBoolean(const QVariant& answer)
{
    const QVariant value = PortalValue(answer);
    if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return value.toBool();
}

} // namespace calc
