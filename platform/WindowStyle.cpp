/*
 * Turns the window tables' colour numbers, colour indices and font descriptions into toolkit
 * colours and fonts, and applies colours to widgets through their palettes. installFontSubstitutes
 * runs once at start-up, before any window is built, so that every window inherits the classic
 * dialog font and the classic faces that font() asks for resolve to installed ones.
 */
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <array>
#include <utility>

namespace WindowStyle {

QColor bgr(quint32 value) {
    // The low byte is red: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor systemColour(int index) {
    static constexpr std::array<std::pair<int, QPalette::ColorRole>, 6> kRoles{{
        {5, QPalette::Base},
        {8, QPalette::Text},
        {9, QPalette::HighlightedText},
        {12, QPalette::Dark},
        {14, QPalette::HighlightedText},
        {15, QPalette::Button},
    }};
    const QPalette palette = QApplication::palette();
    // A linear search over the six pairs; indices 9 and 14 both map to the highlighted-text role.
    for (const auto& [entry, role] : kRoles) {
        if (entry == index)
            return palette.color(QPalette::Active, role);
    }
    // Any index not in the table, negative ones included, falls back to the active text colour.
    return palette.color(QPalette::Active, QPalette::Text);
}

QFont font(const char* face, qreal pointSize, bool bold, bool italic) {
    QFont result(QString::fromLatin1(face));
    result.setPointSizeF(pointSize);
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

void installFontSubstitutes() {
    QFont::insertSubstitution(QString::fromLatin1(kSansSerif), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QString::fromLatin1(kSerif), QStringLiteral("Liberation Serif"));
    // The classic dialog font, for which every stored control size was made; the toolkit's
    // own default face is wider and would cut captions off.
    QApplication::setFont(font(kSansSerif, kDialogFontPointSize, false));
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill a plain widget leaves its ground unpainted, and the Window colour set
    // above would not show.
    widget->setAutoFillBackground(true);
}

void setForeground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    // All three text roles are set so that labels, text boxes and buttons alike take the colour.
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace WindowStyle
