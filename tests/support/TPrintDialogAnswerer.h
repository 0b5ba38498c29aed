#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>

#include <functional>

// Answers every print dialog shown while it lives, from the dialog's own event loop, and counts
// them, so a test can also tell that no dialog was shown at all.
class TPrintDialogAnswerer : public QObject
{
public:
    enum class Answer { Accept, Cancel };

    explicit TPrintDialogAnswerer(Answer answer, std::function<void()> afterAnswer = {})
        : m_answer(answer), m_afterAnswer(std::move(afterAnswer))
    {
        qApp->installEventFilter(this);
    }
    ~TPrintDialogAnswerer() override { qApp->removeEventFilter(this); }

    int dialogsShown() const { return m_dialogsShown; }

    // Fills in the dialog before it is answered, as the user would.
    void fillInWith(std::function<void(QPrintDialog*)> fillIn) { m_fillIn = std::move(fillIn); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QPrintDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++m_dialogsShown;
            QTimer::singleShot(0, this, [this, target = QPointer<QPrintDialog>(dialog)] {
                if (!target)
                    return;
                if (m_fillIn)
                    m_fillIn(target);
                if (m_answer == Answer::Accept)
                    target->accept();
                else
                    target->reject();
                if (m_afterAnswer)
                    m_afterAnswer();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Answer m_answer;
    std::function<void()> m_afterAnswer;
    std::function<void(QPrintDialog*)> m_fillIn;
    int m_dialogsShown = 0;
};
