#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tavix {

// The heading of a part of a screen, with an optional second line. Both texts
// are shown as given; callers translate them.
class SectionHeading : public QWidget
{
    Q_OBJECT

public:
    explicit SectionHeading(const QString &title, const QString &subtitle = QString(), QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // An empty subtitle hides the second line; a blank one still shows it.
    void setSubtitle(const QString &subtitle);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace tavix
