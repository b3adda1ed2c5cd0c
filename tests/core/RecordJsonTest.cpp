/*
 * Holds the reading and writing of AppData as JSON to exact results: digits, bits, texts and order
 * must survive, and faulty documents must end in a JsonError. Many cases start from one fixture
 * document that holds unusual but valid forms; damaged() swaps one piece of it, so that a refusal
 * can be put down to that piece. Where several faults could raise the same exception, the tests
 * also compare the message. The global operator new and delete are replaced for the whole program,
 * yet they behave as usual until one test arms the thread's countdown, which must be disarmed
 * again before that test makes further checks.
 */
#include "AppData.h"
#include "Json.h"
#include "RecordJson.h"
#include "UuidText.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>
#include <vector>

using namespace tavix;

// ThreadSanitizer's runtime defines the global operator new and delete
// itself, and clang links them into the program: replacing them clashes with
// its definitions there. That build reads the long lists on several threads
// all the same, only without failing allocations.
#if defined(__SANITIZE_THREAD__)
#define TAVIX_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVIX_THREAD_SANITIZER
#endif
#endif

// Running out of memory on demand: once `allocationsBeforeFailure` counts
// down to zero, the next allocation of the thread that set it fails, once.
// Other threads, and the thread while it is -1, allocate as usual.
namespace {
// Being per thread, the countdown is not used up by allocations of the reading threads, so the
// point of failure does not depend on how they are scheduled.
thread_local int allocationsBeforeFailure = -1;
} // namespace

#ifndef TAVIX_THREAD_SANITIZER
// With the countdown at 2, two allocations succeed (2, 1, 0) and the third throws, leaving -1. The
// standard library's default array form calls this one, so array allocations are counted too.
void *operator new(std::size_t size)
{
    if (allocationsBeforeFailure == 0) {
        // Disarmed before the throw, so that allocations made while the exception is handled
        // succeed and the failure happens just once.
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // has to return a usable pointer even for size zero.
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: memory that came from malloc must go back through
// free.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

// Compilers may call this sized form instead of the plain one, so both have to end in free; the
// size is not needed for that.
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

namespace {

QByteArray fixture()
{
    // The macro has to expand to a string literal, since it is joined with the file name at
    // compile time.
    QFile file(QStringLiteral(TAVIX_FIXTURES "/every-value-form.json"));
    // ASSERT_TRUE would not compile in a function that returns a value, so a failed open is
    // recorded and the function carries on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Replaces the first occurrence of `from` in the fixture.
QByteArray damaged(const QByteArray &from, const QByteArray &to)
{
    QByteArray text = fixture();
    // The match is byte for byte, so `from` has to repeat the fixture's own spacing after colons
    // and commas. A piece that is not found is reported by its text.
    const qsizetype at = text.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return text.replace(at, from.size(), to);
}

// Comparing bit patterns allows no tolerance and tells -0.0 from 0.0, which == takes for equal.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

} // namespace

TEST(RecordJson, FixtureReadsEverythingExactly)
{
    const AppData data = AppData::fromJson(fixture());

    // No backupSchedule member: the default schedule.
    EXPECT_EQ(data.backupSchedule, BackupSchedule());

    ASSERT_EQ(data.business.banks.size(), 1u);
    EXPECT_EQ(data.business.logoData, QByteArray::fromHex("89504e470d0a1a0a"));
    EXPECT_EQ(data.business.rounding, RoundingRule::bankers);
    EXPECT_FALSE(data.clients.at(0).businessID);

    const Service &service = data.services.at(0);
    // These 22 digits are more than a double can hold, so the comparison as text fails if the
    // number passes through floating point on its way in.
    EXPECT_EQ(service.price.toString(), "12345678901234567890.12");
    EXPECT_EQ(service.taxRate, *Decimal::parse("2.5"));
    EXPECT_EQ(service.clientPrices.size(), 2u); // the lower-case key stays as a key

    const Invoice &invoice = data.invoices.at(0);
    EXPECT_FALSE(invoice.kind);
    EXPECT_EQ(UuidText::format(invoice.id), "12345678-90AB-4CDE-8F01-234567890ABC");
    // Times, unlike amounts, are doubles: the decimal text must give the very double that the
    // compiler makes of the same literal.
    EXPECT_EQ(bits(invoice.issuedAt), bits(-31536000.123456789));
    EXPECT_EQ(bits(invoice.serviceDate), bits(0.000001));
    EXPECT_EQ(invoice.lines.at(0).unitPrice.toString(), "0.00000000000000000001");
    EXPECT_EQ(invoice.totals.subtotal.toString(), "-99999999999999999999.99");
    EXPECT_EQ(invoice.totals.total, Decimal(100));
    EXPECT_EQ(invoice.pdfData, QByteArray("%PDF-1.4\n"));
    EXPECT_FALSE(invoice.issuer.logoData);
    EXPECT_EQ(invoice.ksef.acceptedAt, -0.5);
    EXPECT_EQ(data.sequences.at("INV-2026"), 41);
}

TEST(RecordJson, WritesBackDigitForDigitAndReReadsEqual)
{
    const AppData data = AppData::fromJson(fixture());
    const QByteArray written = data.toJson();
    const AppData reread = AppData::fromJson(written);
    // The fixture's own text cannot be compared with the output, because it has spaces and unknown
    // members. Instead the records must be equal after a round trip, and a second writing must
    // reproduce the first byte for byte.
    EXPECT_EQ(reread, data);
    EXPECT_EQ(reread.toJson(), written);

    // The comma after the quantity is part of the check: it rules out 1.0 or further digits, which
    // a search for the bare number would let through.
    for (const char *expected : {"12345678901234567890.12", "-99999999999999999999.99", "0.00000000000000000001",
                                 "\"taxRate\":2.5", "\"total\":100", "\"quantity\":1,"})
        EXPECT_TRUE(written.contains(expected)) << expected;

    // Unknown members are gone, lower-case UUIDs are upper case, null optionals left out.
    for (const char *absent : {"futureMember", "\"extra\"", "\"unknown\"", "\"id\":\"aaaaaaaa", "null", "\"kind\""})
        EXPECT_FALSE(written.contains(absent)) << absent;
    // The fixture has no schedule, yet the default one is written with its required members; only
    // the unset optional time is left out.
    EXPECT_TRUE(written.contains("\"backupSchedule\":{\"enabled\":false,\"folder\":\"\",\"intervalHours\":24,"
                                 "\"retentionCount\":10}"));
    EXPECT_TRUE(written.contains("\"sequences\":{\"FV\":1,\"INV-2026\":41}"));
    EXPECT_FALSE(written.contains("\": ") || written.contains(", \"")); // compact
}

// A stored PDF is written back as the text it was read from; one whose
// padding carries stray bits is written in the canonical form, as encoding
// its bytes always gave.
TEST(RecordJson, StoredPdfTextIsWrittenBackCanonically)
{
    // The last Base64 character before the padding can hold bits that belong to no byte. In
    // JVBERg== the g stands for 100000, of which the first two bits count; h is 100001 and gives
    // the same four bytes, so it must come out as g. Before a single = two bits are spare: 0 is
    // 110100 and 1 is 110101, hence the pair ending in i0= and i1=.
    const struct
    {
        const char *stored;
        const char *written;
        QByteArray bytes;
    } cases[] = {
        {"\"JVBERi0xLjQK\"", "\"JVBERi0xLjQK\"", "%PDF-1.4\n"},
        {"\"\\/\\/\\/\\/\"", "\"////\"", QByteArray("\xff\xff\xff")}, // escaped slashes
        {"\"JVBERg==\"", "\"JVBERg==\"", "%PDF"},
        {"\"JVBERh==\"", "\"JVBERg==\"", "%PDF"},
        {"\"JVBERi0=\"", "\"JVBERi0=\"", "%PDF-"},
        {"\"JVBERi1=\"", "\"JVBERi0=\"", "%PDF-"},
        {"\"\"", "\"\"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const AppData data = AppData::fromJson(damaged("\"JVBERi0xLjQK\"", c.stored));
        const Invoice &invoice = data.invoices.at(0);
        // Fatal, because the following lines dereference the optional. An empty string must give a
        // PDF of no bytes, not an absent one.
        ASSERT_TRUE(invoice.pdfData);
        EXPECT_EQ(invoice.pdfData->size(), c.bytes.size());
        EXPECT_EQ(invoice.pdfData->startsWith("%PDF"), c.bytes.startsWith("%PDF"));
        // This prefix is longer than some of the contents, such as the four bytes of %PDF, and
        // must then simply not match.
        EXPECT_EQ(invoice.pdfData->startsWith("%PDF-1.4"), c.bytes.startsWith("%PDF-1.4"));
        const QByteArray written = data.toJson();
        EXPECT_TRUE(written.contains(QByteArray("\"pdfData\":") + c.written));
        // Compared after toJson(), so this also shows that writing left the stored value intact.
        EXPECT_EQ(invoice.pdfData, c.bytes);
        EXPECT_EQ(AppData::fromJson(written), data);
    }
}

TEST(RecordJson, TimesSurviveBitForBit)
{
    // The ends of the double range and values without a short decimal form: 1.0 / 3.0 needs 16 or
    // more significant digits to come back the same. 0.0 is a time like the others and must not be
    // dropped as if unset.
    const double times[] = {0.0, -0.5, 1e-7, 789000000.123456, -978307200.0001, 1.0 / 3.0,
                            std::numeric_limits<double>::denorm_min(), 1.7976931348623157e308};
    for (const double t : times) {
        BackupSchedule schedule;
        schedule.lastSuccess = t;
        const BackupSchedule back = Json::decode<BackupSchedule>(Json::encode(schedule));
        EXPECT_EQ(bits(*back.lastSuccess), bits(t)) << t;
    }
}

TEST(RecordJson, DamagedDocumentsAreRefusedWhole)
{
    struct Case {
        const char *name;
        QByteArray json;
    };
    // Where a value is replaced by one of another kind, the old value moves to a member named x,
    // which keeps the text valid JSON and leaves one fault. 9223372036854775808 is 2^63, one more
    // than a signed 64-bit integer holds. The shortened Base64 has 11 characters, not a multiple
    // of four. The byte 0xC5 opens a two-byte UTF-8 character whose second byte is gone. The
    // incomplete schedule lacks retentionCount: the schedule may be absent, but not partial.
    const Case cases[] = {
        {"missing required member", damaged("\"tags\": \"\", ", "")},
        {"null required member", damaged("\"audit\": [", "\"audit\": null, \"x\": [")},
        {"lower-case currency", damaged("\"currency\": \"PLN\"", "\"currency\": \"pln\"")},
        {"fraction where an integer belongs", damaged("\"paymentDays\": 14", "\"paymentDays\": 5.5")},
        {"integer past 64 bits", damaged("\"INV-2026\": 41", "\"INV-2026\": 9223372036854775808")},
        {"bad Base64", damaged("\"JVBERi0xLjQK\"", "\"JVBERi0xLjQ\"")},
        {"35-character UUID", damaged("\"cccccccc-cccc-4ccc-8ccc-cccccccccccc\"", "\"cccccccc-cccc-4ccc-8ccc-ccccccccccc\"")},
        {"text for a number", damaged("\"logoWidth\": 120.5", "\"logoWidth\": \"120.5\"")},
        {"number for a boolean", damaged("\"isCredit\": false", "\"isCredit\": 0")},
        {"unknown state", damaged("\"state\": \"issued\"", "\"state\": \"paid\"")},
        {"incomplete schedule", damaged("\"sequences\"", "\"backupSchedule\": {\"enabled\": false, \"folder\": \"\", "
                                                        "\"intervalHours\": 24}, \"sequences\"")},
        {"not an object", "[]"},
        {"trailing garbage", fixture() + "x"},
        {"invalid UTF-8", damaged("Usługa", "Us\xc5")},
    };
    for (const Case &c : cases)
        EXPECT_THROW(AppData::fromJson(c.json), JsonError) << c.name;
}

TEST(RecordJson, ErrorsNameThePathOfTheBadMember)
{
    // In the first case the rest of the IBAN stays behind as the value of x, so the number is the
    // sole fault. The path runs from the root through list indexes counted from zero.
    const struct {
        QByteArray json;
        const char *expected;
    } cases[] = {
        {damaged("\"iban\": \"PL61", "\"iban\": 61, \"x\": \"PL61"),
         "business.banks[0].iban: Expected a string but found a number instead"},
        {damaged("\"tags\": \"\", ", ""), "clients[0].tags: required member is missing or null"},
    };
    for (const auto &c : cases) {
        try {
            AppData::fromJson(c.json);
            // Reached only if nothing was thrown; without it a document that is wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << c.expected;
        } catch (const JsonError &error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
    }
}

// A long list is read on several threads at once: its records keep their
// order, and a fault is reported for the same element, the first bad one, as
// when the records are read one after another.
TEST(RecordJson, LongListsKeepTheirOrderAndNameTheirFirstBadElement)
{
    AppData data = AppData::fromJson(fixture());
    const Client first = data.clients.front();
    data.clients.clear();
    // The copies differ in id and in a name that carries the index, so records that changed places
    // make the comparison of the lists fail.
    for (int i = 0; i < 2000; ++i) {
        Client client = first;
        client.id = QUuid::createUuid();
        client.name = QStringLiteral("Client %1").arg(i);
        data.clients.push_back(client);
    }
    const QByteArray json = data.toJson();
    EXPECT_EQ(AppData::fromJson(json).clients, data.clients);

    // The error must name the lowest index, whatever order the faults are listed or found in: with
    // 1200 and 600 both bad, a thread that meets 1200 first must not decide the message.
    const struct {
        std::vector<int> badNames;
        const char *expected;
    } cases[] = {
        {{1999}, "clients[1999].name: Expected a string but found a number instead"},
        {{1200, 600}, "clients[600].name: Expected a string but found a number instead"},
        {{1999, 1000, 0}, "clients[0].name: Expected a string but found a number instead"},
    };
    for (const auto &c : cases) {
        QByteArray text = json;
        // The closing quote is part of the search, so index 60 would not also hit Client 600. The
        // 7 put in its place is a valid JSON number, so the fault lies in the type of the name and
        // not in the syntax.
        for (int i : c.badNames)
            text.replace("\"Client " + QByteArray::number(i) + '"', "7");
        try {
            AppData::fromJson(text);
            ADD_FAILURE() << c.expected;
        } catch (const JsonError &error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
    }
}

// A long list is read on several threads. Running out of memory at any step
// of starting them passes the failure on after the threads already reading
// have finished; none is left running (which would end the program).
TEST(RecordJson, RunningOutOfMemoryWhileStartingTheReadingThreads)
{
#ifdef TAVIX_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer's own operator new cannot be made to fail";
#endif
    // hardware_concurrency() may also return 0 when the number is unknown; the test is skipped
    // then too.
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: the list is read on this thread";
    QByteArray text = "[0";
    for (int i = 1; i < 4096; ++i)
        text += ',' + QByteArray::number(i);
    text += ']';
    // Building and parsing the text happens before the countdown is armed, so the failures below
    // fall within readElements().
    const JsonDocument document = Json::parse(text);
    const JsonValue list = document.root();

    int failures = 0;
    // Each pass lets one more allocation through than the last. If the call made five on this
    // thread, the passes with 0 to 4 would meet a failure, and the pass with 5 would end with the
    // countdown at 0, not -1, which stops the loop.
    for (int allowed = 0;; ++allowed) {
        // Atomic because several threads add to it at once. The callback itself allocates nothing,
        // so it does not shift the point of failure.
        std::atomic<std::size_t> read {0};
        const auto count = [&read](std::size_t, JsonValue::Iterator, std::size_t begin, std::size_t end) {
            read += end - begin;
        };
        bool failed = false;
        allocationsBeforeFailure = allowed;
        try {
            Json::readElements(list, count);
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        // Has to be read before the next line resets the countdown: a negative value here means
        // that the failure was delivered.
        const bool failureReached = allocationsBeforeFailure < 0;
        // Disarmed before the checks, whose own allocations would otherwise be the ones to fail.
        allocationsBeforeFailure = -1;
        if (!failed) {
            // A call may get over a failed allocation and still return normally. It must then have
            // read all 4096 elements, and the loop goes on to later allocations.
            EXPECT_EQ(read, list.size());
            if (!failureReached)
                break; // every allocation of the call was allowed
        }
        failures += failed;
    }
    EXPECT_GT(failures, 2); // the lists of ranges, and at least one thread
}

TEST(RecordJson, NullScheduleReadsAsDefault)
{
    // Null counts as absent for this member, whereas a required list such as audit is refused when
    // it is null.
    const AppData data = AppData::fromJson(damaged("\"sequences\"", "\"backupSchedule\": null, \"sequences\""));
    EXPECT_EQ(data.backupSchedule, BackupSchedule());
}

TEST(RecordJson, IntegersMayBeWrittenWithAZeroFraction)
{
    // The value decides, not the spelling: 14.0 is a whole number and is accepted, while 5.5 in
    // the same place is refused.
    const AppData data = AppData::fromJson(damaged("\"paymentDays\": 14", "\"paymentDays\": 14.0"));
    EXPECT_EQ(data.business.paymentDays, 14);
}

TEST(RecordJson, NonFiniteDoubleCannotBeWritten)
{
    AppData data;
    // JSON has no notation for infinity or NaN, so writing has to throw rather than produce a text
    // that no reader accepts.
    data.business.logoWidth = std::numeric_limits<double>::infinity();
    EXPECT_THROW(data.toJson(), JsonError);
    data.business.logoWidth = std::nan("");
    EXPECT_THROW(data.toJson(), JsonError);
}

TEST(RecordJson, DeepNestingIsRefusedWithoutCrashing)
{
    QByteArray deep = "{\"schemaVersion\":2,\"x\":";
    // The brackets are never closed. A reader that recursed without a limit could run out of stack
    // on them, which would end the process instead of raising a JsonError.
    deep += QByteArray(200000, '[');
    EXPECT_THROW(AppData::fromJson(deep), JsonError);
}

// Nesting in a member nobody reads counts all the same: a foreign file must
// neither exhaust the stack nor make the reader build an endless tree.
TEST(RecordJson, NestingIsBoundedWhetherTheTextIsCompleteOrNot)
{
    // Puts the nested value in front of the member's original one, which becomes the value of x.
    // For objects, depth 2 gives {"x":{"x":0}}: the innermost name needs a value, hence the 0,
    // while an innermost array may stay empty.
    const auto nested = [](const QByteArray &open, const QByteArray &close, int depth) {
        QByteArray inner;
        inner.reserve((open.size() + close.size()) * depth + 1);
        for (int i = 0; i < depth; ++i)
            inner += open;
        inner += open.endsWith(':') ? "0" : "";
        for (int i = 0; i < depth; ++i)
            inner += close;
        return damaged("\"futureMember\": ", "\"futureMember\": " + inner + ", \"x\": ");
    };
    // With the document's object as level one, maxDepth - 1 further levels just fit and maxDepth
    // are one too many. In the mixed case each repetition opens two levels, so 150000 of them make
    // 300,000. The unfinished text must be refused for its depth, before its missing brackets are
    // noticed.
    const struct {
        const char *name;
        QByteArray json;
        bool accepted;
    } cases[] = {
        // The document's own object is the first level.
        {"arrays up to the limit", nested("[", "]", Json::maxDepth - 1), true},
        {"objects up to the limit", nested("{\"x\":", "}", Json::maxDepth - 1), true},
        {"one array too deep", nested("[", "]", Json::maxDepth), false},
        {"150,000 arrays", nested("[", "]", 150000), false},
        {"300,000 objects and arrays", nested("{\"x\":[", "]}", 150000), false},
        {"unfinished", damaged("\"futureMember\": ", "\"futureMember\": " + QByteArray(150000, '[')), false},
    };
    for (const auto &c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(AppData::fromJson(c.json)) << c.name;
        } else {
            try {
                AppData::fromJson(c.json);
                ADD_FAILURE() << c.name;
            } catch (const JsonError &error) {
                // The type alone would not do, since a syntax error is a JsonError as well; the
                // wording shows that the depth limit was the reason.
                EXPECT_TRUE(std::string(error.what()).find("nesting deeper than") != std::string::npos)
                    << c.name << ": " << error.what();
            }
        }
    }
}

TEST(RecordJson, EscapesMustFormWholeCharacters)
{
    const auto named = [](const QByteArray &escaped) {
        return damaged("\"name\": \"Acme\"", "\"name\": \"" + escaped + "\"");
    };
    // Halves of surrogate pairs that do not form a character: a low half alone, a high half at the
    // end, a high half followed by an ordinary letter, and a pair in reverse order.
    const char *refused[] = {"A\\udc00", "\\udfff", "A\\ud800", "\\ud800\\u0041", "\\udc00\\ud800"};
    for (const char *escaped : refused)
        EXPECT_THROW(AppData::fromJson(named(escaped)), JsonError) << escaped;

    // The pair D83D, DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. An escaped zero is an
    // ordinary character and must not cut the text before the x. U+FFFD written on purpose is
    // valid, even though decoders also use it to mark broken input.
    const struct {
        const char *escaped;
        QString expected;
    } accepted[] = {
        {"\\ud83d\\ude00", QString::fromUtf8("\U0001F600")},
        {"\\u00e9\\u0000x", QString::fromUtf8("\u00e9") + QChar(0) + QLatin1Char('x')},
        {"\\ufffd", QString::fromUtf8("\ufffd")},
    };
    for (const auto &c : accepted)
        EXPECT_EQ(AppData::fromJson(named(c.escaped)).clients.at(0).name, c.expected) << c.escaped;
}

// Texts read back exactly as written, a leading U+FEFF included, in values
// and in the keys of maps alike.
TEST(RecordJson, LeadingZeroWidthNoBreakSpaceIsKept)
{
    const QString bom(QChar(0xFEFF));
    // UTF-8 decoders often drop a leading U+FEFF as a byte order mark. The text of that character
    // alone would then become empty, and the doubled one would lose its first; at the end of a
    // text it is not at risk in that way.
    const QString texts[] = {bom + QStringLiteral("Acme"), bom, bom + bom + QStringLiteral("x"),
                             QStringLiteral("A") + bom};
    for (const QString &text : texts) {
        AppData data;
        Client client;
        client.name = text;
        data.clients.push_back(client);
        data.sequences[text] = 7;
        const QByteArray written = data.toJson();
        const AppData back = AppData::fromJson(written);
        // The sizes are compared as well because the character is invisible: a failure then shows
        // that one was lost.
        EXPECT_EQ(back.clients.at(0).name.size(), text.size());
        EXPECT_EQ(back.clients.at(0).name, text);
        EXPECT_EQ(back.sequences.count(text), 1u);
        EXPECT_EQ(back.toJson(), written);
    }
    // The escaped spelling must give the same text as the raw character.
    EXPECT_EQ(AppData::fromJson(damaged("\"name\": \"Acme\"", "\"name\": \"\\ufeffAcme\"")).clients.at(0).name,
              bom + QStringLiteral("Acme"));
}

// Readers disagree on which of two equal names counts, so a document that
// names a member twice is refused rather than read one way of several.
TEST(RecordJson, DuplicateMemberNamesAreRefused)
{
    QByteArray many = "{";
    for (int i = 0; i < 40; ++i)
        many += "\"m" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ", ";
    // Copied before the next line completes `many`, so both texts share the 40 members m0 to m39.
    // Here the repeated name is the first one, so the two are as far apart as possible.
    const QByteArray manyWithDuplicate = many + "\"m0\": 1}";
    // The last name, m, is a prefix of the other 40 but equal to none, so this object has to be
    // accepted.
    many += "\"m\": 1}";

    const struct {
        const char *name;
        QByteArray json;
        bool accepted;
    } cases[] = {
        {"a known member twice", damaged("\"currency\": \"GBP\"", "\"currency\": \"GBP\", \"currency\": \"EUR\""), false},
        {"an unknown member twice", damaged("\"futureMember\"", "\"x\": 1, \"x\": 2, \"futureMember\""), false},
        {"the same name spelled with an escape", damaged("\"futureMember\"", "\"ab\": 1, \"a\\u0062\": 2, \"futureMember\""), false},
        {"a map key twice", damaged("\"INV-2026\": 41", "\"INV-2026\": 41, \"INV-2026\": 42"), false},
        {"twice among many", damaged("\"futureMember\"", "\"x\": " + manyWithDuplicate + ", \"futureMember\""), false},
        {"many distinct names", damaged("\"futureMember\"", "\"x\": " + many + ", \"futureMember\""), true},
        {"names that differ in case or length", damaged("\"futureMember\"", "\"x\": {\"a\": 1, \"A\": 1, \"aa\": 1, \"\": 1}, \"futureMember\""), true},
        {"equal names in different objects", damaged("\"futureMember\"", "\"x\": {\"a\": {\"a\": 1}}, \"y\": {\"a\": 1}, \"futureMember\""), true},
    };
    for (const auto &c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(AppData::fromJson(c.json)) << c.name;
        } else {
            try {
                AppData::fromJson(c.json);
                ADD_FAILURE() << c.name;
            } catch (const JsonError &error) {
                EXPECT_TRUE(std::string(error.what()).find("duplicate member name") != std::string::npos)
                    << c.name << ": " << error.what();
            }
        }
    }
}
