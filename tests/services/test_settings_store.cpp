/*
 * Tests a settings store kept in an INI file: where the file lies, what a read gives when there is
 * nothing usable, and whether written text comes back unchanged. Before each test, init points
 * XDG_CONFIG_HOME at a shared temporary folder and removes the store's own folder in it, so no
 * test sees another's values. The round trip is also read through QSettings, which fixes the group
 * and key names as well as the text.
 */
#include "services/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class test_settings_store : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void file_path_follows_xdg_config_home();
    void file_path_without_xdg_config_home();
    void missing_key_gives_fallback();
    void round_trip_data();
    void round_trip();
    void unusable_file_gives_fallback_and_fails_writes();

private:
    QTemporaryDir m_config;
};

void test_settings_store::initTestCase() {
    QVERIFY(m_config.isValid());
}

void test_settings_store::init() {
    // Set anew each time because one test unsets it; later tests would otherwise follow HOME to
    // the user's real settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // This also clears the directory that the unusable-file test puts in the file's place.
    QDir(m_config.path() + "/ozra_email_extractor").removeRecursively();
}

void test_settings_store::file_path_follows_xdg_config_home() {
    QCOMPARE(qt_settings_store::file_path(), m_config.path() + "/ozra_email_extractor/ozra_email_extractor.conf");
}

void test_settings_store::file_path_without_xdg_config_home() {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_config.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const QString path = qt_settings_store::file_path();
    // HOME is restored before the comparison, since a failing QCOMPARE returns at once and would
    // leave it changed for later tests.
    qputenv("HOME", home);
    QCOMPARE(path, m_config.path() + "/.config/ozra_email_extractor/ozra_email_extractor.conf");
}

void test_settings_store::missing_key_gives_fallback() {
    qt_settings_store store;
    QCOMPARE(store.get("folder", "dir", "fallback"), QStringLiteral("fallback"));
    // Reading must leave no trace: asking for a missing key does not create the file.
    QVERIFY(!QFile::exists(qt_settings_store::file_path()));
}

void test_settings_store::round_trip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("root") << "/";
    // In an INI value a bare comma separates list items, so this text survives only if it is
    // quoted on writing.
    QTest::newRow("space, comma and equals sign") << "/home/u/a, b=c d";
    QTest::newRow("drive text with label") << "/media/usb [My Stick]";
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("/home/u/Überweisungen/été");
    QTest::newRow("semicolon and quotes") << "/x;\"y\"";
    // A stored empty text is not a missing key: it must come back empty, not as the fallback.
    QTest::newRow("empty text") << "";
}

void test_settings_store::round_trip() {
    QFETCH(QString, text);
    qt_settings_store store;
    QVERIFY(store.set("folder", "dir", text));
    // A second key in the same group shows that a later write keeps the earlier one.
    QVERIFY(store.set("folder", "drive", "/"));
    QCOMPARE(store.get("folder", "dir", "fallback"), text);
    QCOMPARE(store.get("folder", "drive", "fallback"), QStringLiteral("/"));
    // The file is an INI file with the group and keys under their own names.
    const QSettings file(qt_settings_store::file_path(), QSettings::IniFormat);
    QCOMPARE(file.childGroups(), QStringList{"folder"});
    QCOMPARE(file.value("folder/dir").toString(), text);
}

void test_settings_store::unusable_file_gives_fallback_and_fails_writes() {
    // A folder where the file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(qt_settings_store::file_path()));
    qt_settings_store store;
    QCOMPARE(store.get("folder", "drive", "fallback"), QStringLiteral("fallback"));
    // A failed read looks just like a missing key, while a failed write is reported through the
    // return value.
    QVERIFY(!store.set("folder", "drive", "/"));
}

QTEST_APPLESS_MAIN(test_settings_store)
#include "test_settings_store.moc"
