#pragma once

#include "EditedRecord.h"
#include "FormKit.h"

#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavix {

class GrowingTextEdit;

// Builds the common frame of an editor sheet (the client and the service
// form) on a host widget: a header row with the title, "Cancel" and the
// prominent "Save", and below it a scrolling grouped form, one rounded card
// per section with its heading above. The rows' labels go into the form's
// Labels, with their English keys, so the form can relabel itself when the
// language changes; the label column is as wide as the widest label.
class SheetForm
{
public:
    explicit SheetForm(QWidget *host);

    QLabel *title() const { return m_title; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    // Starts a section; returns its heading, which the caller labels.
    QLabel *addSection();
    QFormLayout *section() const { return m_section; }

    // A labelled row of the current section; the label is added to `labels`,
    // which every labelled row of one form shares.
    QLineEdit *addLineEdit(const QString &name, Labels &labels, const char *key, const QString &text);
    GrowingTextEdit *addTextEdit(const QString &name, Labels &labels, const char *key, const QString &text,
                                 int minimumLines, int maximumLines);
    QComboBox *addComboBox(const QString &name, Labels &labels, const char *key);
    // A labelled row holding any field.
    void addLabelled(QWidget *field, Labels &labels, const char *key);
    // A field that carries its own label (a stepper showing "Payment terms:
    // 30 days"), lined up with the other fields.
    void addField(QWidget *field);
    // A row across the whole section.
    void addRow(QWidget *widget);
    QCheckBox *addCheckBox(const QString &name, bool checked);
    // Something below the sections (a warning).
    void addTrailing(QWidget *widget);
    // A line under the header for what the user must know before saving,
    // in orange; hidden until the form shows it.
    QLabel *addNotice();
    // Closes the form with a stretch, so short forms stay at the top, and
    // lines up the labelled rows' fields whenever their labels change.
    void finish();

    // Whether a name holds anything besides blanks and tabs: what enables
    // "Save". Line breaks count as text here; the store has the last word.
    static bool isFilledIn(const QString &name);

    // What a form says when quitting would drop typing that no save has taken.
    static const char *const unsavedOnQuit;

private:
    QLabel *m_title = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_column = nullptr;
    QFormLayout *m_section = nullptr;
    Labels *m_labels = nullptr; // the labelled rows' texts
    QList<QLabel *> m_rowLabels;
};

// What the running save of a sheet form (the client and the service form)
// took: the copy shown when "Save" was pressed, until the store answers.
// Typing after "Save" is not in that save: the form then stays open with it
// rather than closing over it, and quitting keeps the program open for it,
// as for typing no save was started for.
template<FieldRecord R>
class PendingSave
{
public:
    // "Save" started with the copy `edited` shows now.
    void start(const EditedRecord<R> &edited) { m_taken = edited.record; }
    // The store answered, stored or refused.
    void end() { m_taken.reset(); }

    // The user typed on after the running save took its copy.
    bool typedSince(const EditedRecord<R> &edited) const
    {
        return m_taken && !Records::equal(edited.record, *m_taken);
    }

    // Whether `edited` holds typing no save has taken: none was started, or
    // the user typed on after it started. Quitting now would drop it.
    bool holdsUnsavedTyping(const EditedRecord<R> &edited) const
    {
        return !Records::equal(edited.record, m_taken ? *m_taken : edited.base);
    }

private:
    std::optional<R> m_taken;
};

} // namespace tavix
