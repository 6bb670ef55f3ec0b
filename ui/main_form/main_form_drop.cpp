#include "ui/main_form/main_form.h"

#include "services/clipboard_run.h"
#include "services/drop_meaning.h"
#include "services/modal_ui.h"
#include "services/source_fields.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>

namespace {

// The window only ever copies what is dropped on it. A move would have the source delete
// what it sent once the drop is done: the dropped files from the file manager, the
// selected addresses from a list box that allows editing, this window's own included.
void take_as_copy(QDropEvent& event) {
    if (event.possibleActions().testFlag(Qt::CopyAction)) {
        event.setDropAction(Qt::CopyAction);
    } else if (event.possibleActions().testFlag(Qt::LinkAction)) {
        event.setDropAction(Qt::LinkAction);
    } else {
        event.ignore();
        return;
    }
    event.accept();
}

void take_drag(QDropEvent& event) {
    if (event.mimeData() != nullptr && drop_wanted(*event.mimeData())) {
        take_as_copy(event);
    } else {
        event.ignore();
    }
}

} // namespace

void main_form::dragEnterEvent(QDragEnterEvent* event) {
    take_drag(*event);
}

void main_form::dragMoveEvent(QDragMoveEvent* event) {
    take_drag(*event);
}

void main_form::dropEvent(QDropEvent* event) {
    take_drag(*event);
    if (!event->isAccepted()) {
        return;
    }
    const drop_meaning meaning = within_length(meaning_of_drop(*event->mimeData()), m_tf->maxLength());
    // The source learns that nothing was taken.
    if (meaning.what == drop_meaning::kind::refused || meaning.what == drop_meaning::kind::nothing) {
        event->ignore();
    }
    apply_drop(meaning);
}

void main_form::open_path(const std::string& path) {
    apply_drop(meaning_of_drop({dropped_path(path)}, std::nullopt));
}

void main_form::apply_drop(const drop_meaning& meaning) {
    switch (meaning.what) {
    case drop_meaning::kind::nothing:
        break;
    case drop_meaning::kind::folder:
        set_folder_text(meaning.folder);
        break;
    case drop_meaning::kind::files:
        m_tfo->setText(meaning.folder);
        m_tf->setText(file_selection_from_answer(join_entries(meaning.names)));
        // A drop of files means those files: with sub-folders included, the run would also
        // read every file of a dropped name below the folder.
        m_cs->setChecked(false);
        break;
    case drop_meaning::kind::text:
        run_text_extraction(text_addresses(meaning.text));
        break;
    case drop_meaning::kind::refused:
        // The source of the drag waits for the drop to end: a box shown inside the drop would
        // hold a file manager's drag, or this window's own, until the user answers it.
        QMetaObject::invokeMethod(
            this,
            [this, why = meaning.text] {
                m_services.ui.show_message(this, why, tr("Drop"), message_icon::information, message_buttons::ok);
            },
            Qt::QueuedConnection);
        break;
    }
}
