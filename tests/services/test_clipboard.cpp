/*
 * Puts data of several shapes on the application's clipboard and checks what qt_clipboard then
 * reads. Only plain text that was set, even an empty one, counts as text; URLs or rich text alone
 * give none.
 */
#include "services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// The system clipboard as the program reads it, with what other programs put there.
class test_clipboard : public QObject {
    Q_OBJECT

private slots:
    void plain_text_only_data();
    void plain_text_only();
};

void test_clipboard::plain_text_only_data() {
    QTest::addColumn<QString>("text"); // the plain text put there; a null text puts none
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("has_text");
    QTest::newRow("plain text") << QStringLiteral("a@b.c") << QStringList() << QString() << true;
    QTest::newRow("empty plain text") << QStringLiteral("") << QStringList() << QString() << true;
    // QMimeData itself offers URLs as text when no plain text was set, so this row shows that clip
    // does not take that substitute.
    QTest::newRow("file list only") << QString() << QStringList{"file:///home/u@v.w/x", "file:///tmp/a@b.c"}
                                    << QString() << false;
    QTest::newRow("file list with its paths as text")
        << QStringLiteral("/home/u@v.w/x") << QStringList{"file:///home/u@v.w/x"} << QString() << true;
    QTest::newRow("rich text only") << QString() << QStringList() << QStringLiteral("<b>a@b.c</b>") << false;
    QTest::newRow("nothing") << QString() << QStringList() << QString() << false;
}

void test_clipboard::plain_text_only() {
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    QFETCH(QString, html);
    QFETCH(bool, has_text);
    auto* data = new QMimeData;
    // Null and empty differ here: an empty text still puts the plain text format there.
    if (!text.isNull()) {
        data->setText(text);
    }
    if (!urls.isEmpty()) {
        data->setUrls(QUrl::fromStringList(urls));
    }
    if (!html.isNull()) {
        data->setHtml(html);
    }
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    const qt_clipboard clip;
    QCOMPARE(clip.has_text(), has_text);
    // A null and an empty QString compare equal, so only has_text() tells those rows apart.
    QCOMPARE(clip.text(), has_text ? text : QString());
}

QTEST_MAIN(test_clipboard)
#include "test_clipboard.moc"
