/*
 * Builds the licence window, and its load handler decides whether it stays. The first item of
 * agree.dat is read through file number 1, and only the exact text no keeps the window, filled
 * with license.txt. Any other value unloads the window and opens the main frame. Next writes yes
 * to agree.dat and opens the frame when the accept option is checked; otherwise it ends the
 * session as Cancel does.
 */
#include "app/frmAgree.h"

#include "app/MDIForm1.h"
#include "app/ProgramFilePath.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/SequentialFiles.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// One file number serves all reads and writes here, and it is closed after each use.
constexpr int kFile = 1;
constexpr QSize kClientSize = Twips::size(9420, 8490);
const QString kNotAccepted = QStringLiteral("no");
const QString kAccepted = QStringLiteral("yes");
const QString kCrLf = QStringLiteral("\r\n");

QPushButton* makeButton(QWidget* parent, const QRect& place, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    // Neither button is a default, so pressing Enter elsewhere in the window presses neither.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QRadioButton* makeOption(QWidget* parent, const QRect& place, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setGeometry(place);
    return option;
}

} // namespace

frmAgree::frmAgree()
    : FormWindow(Placement::CentredOnScreen) {
    setWindowTitle(QStringLiteral("License"));
    resize(kClientSize);

    Command2 = makeButton(this, Twips::rect(4920, 7200, 1575, 615), QStringLiteral("Cancel"));
    Command1 = makeButton(this, Twips::rect(2640, 7200, 1815, 615), QStringLiteral("Next >"));
    Option2 = makeOption(this, Twips::rect(3480, 6720, 3255, 255),
                         QStringLiteral("I do not accept terms of the  License."));
    Option1 = makeOption(this, Twips::rect(3480, 6360, 2655, 255),
                         QStringLiteral("I accept terms of the  License."));

    Text1 = new TextBox(this);
    Text1->setGeometry(Twips::rect(1200, 1440, 7095, 4695));
    QPalette textPalette = Text1->palette();
    textPalette.setColor(QPalette::Base, WindowStyle::bgr(0x00FFFFFF));
    Text1->setPalette(textPalette);

    // The band starts left of the client area and the text carries 40 leading spaces, which moves
    // the visible words to the right.
    Label2 =
        new Label(this, Twips::rect(-1200, 720, 11895, 375),
                  QString(40, QLatin1Char(' ')) +
                      QStringLiteral("You must read the License Agreement in order to continue."));
    Label2->setFont(WindowStyle::font(WindowStyle::kSansSerif, 9.75, true));
    WindowStyle::setBackground(Label2, WindowStyle::systemColour(9));

    Label1 = new Label(this, Twips::rect(2400, 240, 3855, 495),
                       QStringLiteral("Software License Agreement"));
    Label1->setFont(WindowStyle::font(WindowStyle::kSansSerif, 12, true));

    setTabOrder(Text1, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this,
            [this] { EventGuard::run([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { EventGuard::run([this] { Command2_Click(); }); });
}

void frmAgree::Form_Load() {
    SequentialFiles::close(kFile);
    SequentialFiles::openForInput(kFile, ProgramFilePath(QStringLiteral("agree.dat")));
    const QString accepted = SequentialFiles::inputItem(kFile);
    SequentialFiles::close(kFile);
    // An exact match is needed: "No" or "no " would not equal it and would skip the licence.
    if (accepted == kNotAccepted) {
        SequentialFiles::openForInput(kFile, ProgramFilePath(QStringLiteral("license.txt")));
        QString text;
        while (!SequentialFiles::atEnd(kFile)) {
            // CR LF is appended after every line read, including the last.
            text += SequentialFiles::lineInput(kFile) + kCrLf;
            // Called after each line with the length gathered so far.
            SequentialFiles::checkGatheredText(kFile, text.size());
        }
        Text1->setText(text);
        SequentialFiles::close(kFile);
        return;
    }
    Forms::unload<frmAgree>();
    Forms::load<MDIForm1>();
}

void frmAgree::Command1_Click() {
    // Next without the accept option ends the program at once, as Cancel does, instead of asking
    // again.
    if (!Option1->isChecked()) {
        Platform::session().endAtOnce(0);
        return;
    }
    SequentialFiles::close(kFile);
    SequentialFiles::close(kFile);
    // Writes yes to agree.dat, so the next start's load handler finds something other than no and
    // opens the frame directly.
    SequentialFiles::openForOutput(kFile, ProgramFilePath(QStringLiteral("agree.dat")));
    SequentialFiles::printLine(kFile, kAccepted);
    SequentialFiles::close(kFile);
    Forms::unload<frmAgree>();
    Forms::load<MDIForm1>();
}

void frmAgree::Command2_Click() {
    Platform::session().endAtOnce(0);
}
