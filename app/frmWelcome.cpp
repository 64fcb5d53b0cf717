/*
 * Builds a maximised welcome screen of text lines on one shared background, around a sunken,
 * framed logo taken from the built-in resources. The version line, Label5, starts empty and is
 * filled by the load handler. Label1 alone takes its text colour from the application palette
 * instead of the shared foreground.
 */
#include "app/frmWelcome.h"

#include "app/BuildVersionText.h"
#include "app/PublisherTexts.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QPixmap>

namespace {

constexpr quint32 kLightCyan = 0x00FFFFC0;

// Every line shares the serif family, top-centred alignment and the form's colours; only the place
// and point size vary.
Label* makeLine(QWidget* parent, const QRect& place, const QString& caption, qreal pointSize) {
    auto* label = new Label(parent, place, caption);
    label->setFont(WindowStyle::font(WindowStyle::kSerif, pointSize, true, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    WindowStyle::setBackground(label, WindowStyle::bgr(kLightCyan));
    WindowStyle::setForeground(label, WindowStyle::systemColour(8));
    return label;
}

} // namespace

frmWelcome::frmWelcome()
    : FormWindow(Placement::Maximised) {
    setWindowTitle(QStringLiteral("Welcome"));
    setFont(WindowStyle::font(WindowStyle::kSerif, 20.25, true));
    WindowStyle::setBackground(this, WindowStyle::bgr(kLightCyan));
    WindowStyle::setForeground(this, WindowStyle::systemColour(8));

    Picture1 = new QLabel(this);
    Picture1->setGeometry(Twips::rect(5640, 2520, 3615, 3015));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A missing resource gives a null pixmap, which leaves the picture area blank.
    Picture1->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.jpg")));

    Label1 =
        makeLine(this, Twips::rect(5520, 9960, 3735, 495), PublisherTexts::publisherLine(), 14.25);
    WindowStyle::setForeground(Label1, QApplication::palette().color(QPalette::WindowText));
    Label5 = makeLine(this, Twips::rect(5280, 7560, 4455, 495), QString(), 22.5);
    Label4 =
        makeLine(this, Twips::rect(4920, 9240, 5175, 495), PublisherTexts::noticeLine(), 14.25);
    Label3 =
        makeLine(this, Twips::rect(4200, 840, 6495, 1215), QStringLiteral("Gleanery Hunt"), 48);
}

void frmWelcome::Form_Load() {
    // Reads the version each time the form loads.
    Label5->setText(BuildVersionText());
}
