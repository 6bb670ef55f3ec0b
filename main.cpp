#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ozra_email_extractor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ozra Email Address Extractor"));
    window.show();
    return QApplication::exec();
}
