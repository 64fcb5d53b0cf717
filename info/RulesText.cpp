/*
 * Keeps the six rule paragraphs as static UTF-16 views and hands each out by its one-based number.
 * Paragraph 1 is element 0.
 */
#include "info/RulesText.h"

#include <QStringView>

#include <array>

namespace RulesText {

namespace {

// Paragraph 3 keeps its trailing space and paragraph 5 its spelling "waite".
constexpr std::array<QStringView, kParagraphCount> kParagraphs{
    u"1. This game may be played with up to four players. Each player is designated by a "
    u"color.",
    u"2. The object of the game is to acquire the seven objects on the board. Each player in "
    u"turn will click the Spin button.",
    u"3. A player must move the number of spaces indicated by the spin. All movement is "
    u"counterclockwise. ",
    u"4. When a player lands on an item space, he will check it off on his check list.",
    u"5. A player who has only one item left on his gleanery list may elect not to move. To "
    u"collect the last item, he must land on the last item space with the exact number of "
    u"moves. He may elect to waite for the correct number of moves on the spin button to land "
    u"on the last item.",
    u"6. Each player will deposit his playing piece in either the R,B,G, or Y box on the "
    u"board, depending on the color of his playing piece.",
};

} // namespace

QString paragraph(int number) {
    // The assert only runs in debug builds. In release builds, std::array::at throws
    // std::out_of_range for a number outside 1 to 6.
    Q_ASSERT(number >= 1 && number <= kParagraphCount);
    // toString copies the static view into a QString that the caller owns.
    return kParagraphs.at(std::size_t(number - 1)).toString();
}

} // namespace RulesText
