// Peak memory of the readers of foreign files: the business document reader
// on 20 MB documents and the client CSV import on 20 MB files. Each case runs
// in a child process of its own, so one case's heap does not hide another's
// peak. The figure is the rise of the peak resident size (VmHWM) over the
// size just before reading, beside the input's own size.
//
// Usage: reader_memory_benchmark [megabytes]   (default: 20)

#include "PeakMemory.h"

#include "AppData.h"
#include "CSV.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Builds the input, then reads it and prints the peak rise, in a child process.
void measure(const char *name, const std::function<QByteArray()> &build,
             const std::function<void(QByteArray)> &read)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QByteArray input = build();
        const double megabytes = double(input.size()) / (1024.0 * 1024.0);
        resetPeak();
        const long before = statusBytes("VmRSS:") / 1024;
        const auto start = std::chrono::steady_clock::now();
        try {
            read(std::move(input));
        } catch (const std::exception &error) {
            std::printf("  %-34s failed: %s\n", name, error.what());
            std::fflush(stdout);
            _exit(1);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double peak = double(statusBytes("VmHWM:") / 1024 - before) / 1024.0;
        std::printf("  %-34s %7.1f MB in %8.1f MB peak (%5.1f x) %8.0f ms\n", name, megabytes, peak,
                    peak / megabytes, ms);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The default document with one extra member of `bytes` text inserted
// before its last member: unknown members are read and skipped.
QByteArray documentWith(const QByteArray &member)
{
    QByteArray json = AppData().toJson();
    json.insert(1, member + ',');
    return json;
}

QByteArray manyClients(qint64 target)
{
    AppData data;
    while (true) {
        Client client;
        client.name = QStringLiteral("Client %1 Sp. z o.o.").arg(data.clients.size());
        client.contact = QStringLiteral("Anna Kowalska");
        client.email = QStringLiteral("biuro%1@example.pl").arg(data.clients.size());
        client.address = QStringLiteral("ul. Długa 5\n00-001 Warszawa");
        client.country = QStringLiteral("PL");
        client.taxID = QStringLiteral("PL5260001246");
        client.tags = QStringLiteral("retail, priority");
        data.clients.push_back(client);
        if (qint64(data.clients.size()) % 1000 == 0 && data.toJson().size() >= target)
            break;
    }
    return data.toJson();
}

QByteArray csvClients(qint64 target)
{
    QByteArray csv = "name,contact,email,phone,website,address,country,taxID,currency,paymentDays,language,notes,"
                     "tags,archived\r\n";
    csv.reserve(target + 1024);
    for (int i = 0; csv.size() < target; ++i) {
        csv += "\"Client " + QByteArray::number(i)
               + " Sp. z o.o.\",\"Anna Kowalska\",\"biuro@example.pl\",\"+48 22 123 45 67\",\"https://example.pl\","
                 "\"ul. Długa 5\r\n00-001 Warszawa\",\"PL\",\"PL5260001246\",\"PLN\",\"14\",\"pl\","
                 "\"Stały klient, płatność przelewem\",\"retail\",\"false\"\r\n";
    }
    return csv;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 20;
    const qint64 target = megabytes * 1024 * 1024;
    std::printf("Peak memory of reading %lld MB of foreign input\n", static_cast<long long>(megabytes));

    const auto readDocument = [](QByteArray bytes) { AppData::fromJson(std::move(bytes)); };
    measure("document: clients", [&] { return manyClients(target); }, readDocument);
    measure("document: flat array of numbers", [&] {
        QByteArray array = "\"x\":[0";
        array.reserve(target + 16);
        while (array.size() < target)
            array += ",0";
        return documentWith(array + ']');
    }, readDocument);
    measure("document: members of one object", [&] {
        QByteArray object = "\"x\":{\"0\":0";
        object.reserve(target + 32);
        for (int i = 1; object.size() < target; ++i)
            object += ",\"" + QByteArray::number(i) + "\":0";
        return documentWith(object + '}');
    }, readDocument);

    const auto importClients = [](QByteArray bytes) {
        const QString text = QString::fromUtf8(bytes);
        bytes = QByteArray();
        CSV::importClients(text);
    };
    measure("CSV: clients", [&] { return csvClients(target); }, importClients);
    measure("CSV: one quoted field", [&] {
        QByteArray csv = "name,notes\r\n\"Acme\",\"";
        csv += QByteArray(target - csv.size() - 4, 'x');
        return csv + "\"\r\n";
    }, importClients);
    return 0;
}
