#include <QTest>
class Tmp : public QObject {
    Q_OBJECT
};
QTEST_MAIN(Tmp)
#include "tst_sequentialfiles.moc"
