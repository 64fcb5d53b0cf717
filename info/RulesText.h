#pragma once

#include <QString>

// The game's rules as the Directions screen shows them: six numbered paragraphs.
namespace RulesText {

inline constexpr int kParagraphCount = 6;

// The paragraph with this number, 1 to kParagraphCount, exactly as written.
QString paragraph(int number);

} // namespace RulesText
