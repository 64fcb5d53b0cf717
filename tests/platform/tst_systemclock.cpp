#include "platform/DesktopPlatform.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

// The real clock, which the spinner reads its seconds from.
class tst_SystemClock : public QObject {
    Q_OBJECT

private slots:
    void theTimeIsTwentyFourHourWhateverTheLocale_data();
    void theTimeIsTwentyFourHourWhateverTheLocale();
    void cleanup() { QLocale::setDefault(QLocale::c()); }
};

void tst_SystemClock::theTimeIsTwentyFourHourWhateverTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English (United States): 12-hour, AM and PM") << "en_US";
    QTest::newRow("Korean: the period ahead of the hour") << "ko_KR";
    QTest::newRow("Finnish: dots between the parts") << "fi_FI";
    QTest::newRow("Arabic (Egypt): digits of its own") << "ar_EG";
    QTest::newRow("German") << "de_DE";
}

void tst_SystemClock::theTimeIsTwentyFourHourWhateverTheLocale() {
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    SystemClock clock;

    const QTime before = QTime::currentTime();
    const QString text = clock.timeOfDay();
    const QTime after = QTime::currentTime();

    // Eight characters: the hour from 00 to 23, the minutes and the seconds, two digits each.
    static const QRegularExpression form(
        QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
    // The time of the reading, on whichever side of a second's turn it fell.
    const QStringList now{before.toString(QStringLiteral("hh:mm:ss")),
                          after.toString(QStringLiteral("hh:mm:ss"))};
    QVERIFY2(now.contains(text), qPrintable(text + QStringLiteral(" read between ") +
                                            now.join(QStringLiteral(" and "))));
}

QTEST_GUILESS_MAIN(tst_SystemClock)
#include "tst_systemclock.moc"
