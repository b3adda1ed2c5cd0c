#pragma once

#include "Invoice.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace tavix {

class AppModel;
class StatusBadge;

// "Recent invoices": the five most recently changed documents other than pro
// formas, each with its number (or "Draft"), customer, status and total in
// its own currency. The lines only show; they react to no click.
class RecentDocuments : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownRows = 5;

    explicit RecentDocuments(AppModel &model, QWidget *parent = nullptr);

    // Reads the documents again from the controller's data.
    void refresh();

    // What each shown line reads: number, customer, status text, total.
    std::vector<QStringList> shownTexts() const;

private:
    struct Row
    {
        QWidget *line = nullptr;
        QLabel *number = nullptr;
        QLabel *customer = nullptr;
        StatusBadge *status = nullptr;
        QLabel *total = nullptr;
    };

    AppModel &m_model;
    QLabel *m_heading = nullptr;
    std::vector<Row> m_rows;
    int m_shown = 0;
};

} // namespace tavix
