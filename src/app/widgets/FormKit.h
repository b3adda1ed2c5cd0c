#pragma once

#include "Enums.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace tavix {

// Texts kept by their English keys and set again, in the language given,
// whenever the interface language changes: what the settings, setup and
// editor-sheet forms build their labels from. The form calls apply with the
// language once it is built and again on every change.
class Labels
{
public:
    // `label` shows the translated key (or the key as written, for labels
    // such as "IBAN") and names `field` for screen readers.
    void field(QLabel *label, QWidget *field, const QString &key, bool translated = true);
    // A label, button or check box showing the translated key.
    void text(QLabel *label, const QString &key);
    void text(QAbstractButton *button, const QString &key);
    // A control's accessible name (and tooltip, for one without a label).
    void name(QWidget *widget, const QString &key, bool tooltip = false);
    // Anything else that depends on the language.
    void add(std::function<void()> apply);

    // Sets every text in `language`, in the order they were added.
    void apply(Language language) const;

private:
    std::vector<std::function<void(Language)>> m_apply;
};

// What the settings and setup screens build their forms from: titled
// groups of labelled rows.
namespace FormKit {

// A titled group of rows on a rounded panel; `title` empty leaves the title
// out. The returned layout takes the rows.
QFormLayout *group(QVBoxLayout *page, Labels &labels, const QString &title);

// A row holding `field` with its translated label, which also names it.
void row(QFormLayout *form, Labels &labels, const QString &key, QWidget *field, bool translated = true);

// A line in the secondary colour that wraps.
QLabel *note(const QString &text = QString());

// A page of a scrolling form: the returned layout takes the groups.
QWidget *scrollingPage(QVBoxLayout *&content);

} // namespace FormKit

} // namespace tavix
