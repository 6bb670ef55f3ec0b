#pragma once

#include <QPointer>

#include <functional>

class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;
struct run_progress;

// The progress bar and the Stop button of a file run, beside the progress text of the status
// bar, for as long as the run lasts: made as it begins, gone as it ends, so that with no run
// the status bar is what it always was.
//
// The bar shows the bytes read of the bytes listed for the entry being read, and as its text
// "N of M files" for the same entry; while a walk of sub-folders is still listing, it is busy.
class run_progress_view {
public:
    // stop runs at the first press of Stop (see press).
    run_progress_view(QStatusBar& sb, std::function<void()> stop);
    // Removes both; a focus on Stop goes back to where it was when the run began.
    ~run_progress_view();
    run_progress_view(const run_progress_view&) = delete;
    run_progress_view& operator=(const run_progress_view&) = delete;

    void show(const run_progress& p);
    // A press of Stop, by a click however made or by Esc: the button shows at once that it was
    // taken (greyed, "Stopping..."), since the run may take a moment to end; later presses do
    // nothing more.
    void press();

private:
    std::function<void()> m_on_stop;
    QStatusBar& m_sb;
    QPointer<QWidget> m_focus_before;
    QProgressBar* m_bar;
    QPushButton* m_stop;
};
