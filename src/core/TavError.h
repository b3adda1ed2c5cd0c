#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace tavix {

// The error of the data core. Its message is a complete English sentence
// meant for the user; what() returns exactly that message.
class TavError : public std::runtime_error
{
public:
    enum class Kind { Invalid, Storage };

    static TavError invalid(const QString &message) { return TavError(Kind::Invalid, message); }
    static TavError storage(const QString &message) { return TavError(Kind::Storage, message); }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

    // How the command line describes the error: invalid("…") or storage("…").
    QString describe() const;

    bool operator==(const TavError &other) const
    {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

private:
    TavError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {}

    Kind m_kind;
    QString m_message;
};

} // namespace tavix
