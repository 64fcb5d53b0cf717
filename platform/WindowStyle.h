#pragma once

#include <QColor>
#include <QFont>
#include <QtGlobal>

class QWidget;

// Colours, fonts and places as the window tables give them.
namespace WindowStyle {

// A colour written as 0x00BBGGRR.
QColor bgr(quint32 value);

// An entry of the user-interface colour table, by its index: 5 window background,
// 8 window text, 9 text of an active caption bar, 12 application workspace, 14 highlighted
// text, 15 button face. Other indices give the window text colour.
QColor systemColour(int index);

// A font by face, point size and style. The classic faces map to metric-compatible ones
// installed by installFontSubstitutes().
QFont font(const char* face, qreal pointSize, bool bold, bool italic = false);

inline constexpr const char* kSansSerif = "MS Sans Serif";
inline constexpr const char* kSerif = "Times New Roman";

inline constexpr qreal kDialogFontPointSize = 8.25;

// Maps the classic faces to ones that this system has and makes the classic dialog font
// the default of every window; run once at start-up.
void installFontSubstitutes();

void setBackground(QWidget* widget, const QColor& colour);
void setForeground(QWidget* widget, const QColor& colour);

} // namespace WindowStyle
