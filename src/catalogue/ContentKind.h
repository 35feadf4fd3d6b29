#pragma once

#include <QLatin1StringView>

// The kinds a ContentItem's `category` can hold. Episodes carry `series`.
namespace ContentKind {
inline constexpr QLatin1StringView live{"live"};
inline constexpr QLatin1StringView movie{"movie"};
inline constexpr QLatin1StringView series{"series"};
} // namespace ContentKind
