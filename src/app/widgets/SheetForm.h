#pragma once

#include "FormKit.h"

#include <QList>
#include <QString>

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

} // namespace tavix
