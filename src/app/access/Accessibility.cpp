/*
 * Keeps what screen readers are told in the widgets themselves: accessible names, hidden buddy
 * labels and the window's description. No separate table links a control to its label, so naming a
 * control first searches the widgets around it and creates a label only when none is found. From
 * then on the label watches its control and moves with it.
 */
#include "Accessibility.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tavix {

namespace Accessibility {

namespace {

// The hidden label: a sibling of its control, as the "labelled by" relation
// looks among the control's siblings. Until the control has a parent, the
// label waits inside it.
class NameLabel : public QLabel
{
public:
    explicit NameLabel(QWidget *control)
        : QLabel(control->parentWidget() ? control->parentWidget() : control), m_control(control)
    {
        setObjectName(QString::fromLatin1(objectNameText));
        setBuddy(control);
        // Hidden explicitly, so that showing the parent later does not show the label too.
        hide();
        control->installEventFilter(this);
        // A label that is a sibling is owned by the parent and would otherwise outlive its
        // control.
        connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    }

    static constexpr const char *objectNameText = "AccessibleNameLabel";

    static QLabel *of(QWidget *control)
    {
        // The label may sit beside the control or still inside it. All these labels share one
        // object name, so the buddy tells which control each belongs to.
        for (QWidget *owner : {control->parentWidget(), control})
            if (owner)
                for (QLabel *label : owner->findChildren<QLabel *>(QString::fromLatin1(objectNameText),
                                                                   Qt::FindDirectChildrenOnly))
                    if (label->buddy() == control)
                        return label;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This event arrives after the move, so the parent read here is already the new one.
        if (watched == m_control && event->type() == QEvent::ParentChange && m_control->parentWidget()) {
            setParent(m_control->parentWidget());
            hide();
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
};

} // namespace

void label(QWidget *control, const QString &name)
{
    control->setAccessibleName(name);
    QLabel *found = NameLabel::of(control);
    if (!found)
        found = new NameLabel(control);
    found->setText(name);
}

QString rowText(const QStringList &parts)
{
    QStringList spoken;
    // Trimming only decides whether a part counts; a kept part is added as it is. "Acme", " " and
    // "PLN" give "Acme, PLN".
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            spoken.append(part);
    return spoken.join(QStringLiteral(", "));
}

void nameClearButton(QLineEdit *field, const QString &name)
{
    // The field's own clear action, shown as a tool button inside it.
    for (QToolButton *button : field->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
}

void announce(QLabel *status)
{
    QWidget *window = status->window();
    // Compared with the window's description, which all status lines of that window share: after
    // another line has announced its text, the earlier text counts as new again.
    if (window->accessibleDescription() != status->text())
        window->setAccessibleDescription(status->text());
}

} // namespace Accessibility

} // namespace tavix
