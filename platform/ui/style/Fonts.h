#pragma once
// The font set every view draws with: Inter for text, Noto Color Emoji for emoji, the Material icon font for symbols,
// JetBrains Mono for the monospaced design.
#include <QList>
#include <QString>

namespace vexlo::ui::Fonts {

inline constexpr auto textFamily = "Inter";
inline constexpr auto emojiFamily = "Noto Color Emoji";
inline constexpr auto symbolFamily = "Material Icons";
/// The monospaced design, and the family its wide forms (the fullwidth asterisk of the share pictures) come from.
inline constexpr auto monospacedFamily = "JetBrains Mono";
inline constexpr auto wideFormsFamily = "IPAGothic";
/// The handwritten face of the year-in-review sign-off (Debian's fonts-dancingscript).
inline constexpr auto scriptFamily = "Dancing Script";
/// Inter's tabular figures alone, derived at build time and put first where digits must not jitter.
inline constexpr auto tabularDigitsFamily = "Vexlo Tabular Digits";

/// Where a family comes from: the files under /usr/share/fonts whose names begin with `filePrefix`.
struct FontSource
{
    const char* family;
    const char* filePrefix;
    /// Whether the set fails without it (the script face has a fallback).
    bool required;
};

/// Every font the app loads from the system, in the order they are installed. (The tabular digits are Inter's own,
/// built in.)
QList<FontSource> systemFontSources();

/// Makes the families available (fontconfig usually has them; otherwise the files under
/// /usr/share/fonts are added to the application) and sets Inter as the application font.
/// Safe to call more than once; returns false, with a log line, when a family could not be found.
bool install();

/// True when the tabular-digit family was built in and is loaded.
bool hasTabularDigits();

} // namespace vexlo::ui::Fonts
