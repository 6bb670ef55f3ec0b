// The other end of a drag for the end-to-end tests: a small window that starts a drag
// when the mouse is pressed on it, as a file manager or a text editor would, and prints
// what the drop target answered.
//
//   e2e_drag_source X Y --text TEXT       drags TEXT as plain text
//   e2e_drag_source X Y --files PATH...   drags the paths as file URLs, with the paths as
//                                         text beside them, as a file manager does
//
// The window stands at X, Y. Once the drag has ended it prints "dropped: " and the action the
// target last agreed to (copy, move, link or none), and goes on running: the target asks for
// the data only after the drop, as a file manager that stays open answers it.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class drag_source final : public QWidget {
public:
    explicit drag_source(QMimeData* (*make)(const QStringList&), QStringList items)
        : m_make(make), m_items(std::move(items)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(m_make(m_items));
        // A file manager offers both and proposes a move within one disk: the target must
        // choose the copy.
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const char* said = done == Qt::CopyAction   ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "none";
        std::printf("dropped: %s\n", said);
        std::fflush(stdout);
    }

private:
    QMimeData* (*m_make)(const QStringList&);
    QStringList m_items;
};

QMimeData* text_data(const QStringList& items) {
    auto* data = new QMimeData;
    data->setText(items.join(QLatin1Char(' ')));
    return data;
}

QMimeData* files_data(const QStringList& items) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : items) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    data->setText(items.join(QLatin1Char('\n')));
    return data;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 5 || (args[3] != QLatin1String("--text") && args[3] != QLatin1String("--files"))) {
        std::fprintf(stderr, "usage: e2e_drag_source X Y --text TEXT | --files PATH...\n");
        return 2;
    }
    drag_source window(args[3] == QLatin1String("--text") ? text_data : files_data, args.mid(4));
    window.setWindowTitle(QStringLiteral("e2e drag source"));
    window.setGeometry(args[1].toInt(), args[2].toInt(), 120, 80);
    window.show();
    return QApplication::exec();
}
