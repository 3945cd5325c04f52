#include "platform/db/RowStore.h"

#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using zav::db::RowStore;

namespace {

// One text column holding `texts` as raw bytes, in order.
void fillTexts(RowStore& store, const QList<QByteArray>& texts)
{
    store.reset({QStringLiteral("T")});
    for (const QByteArray& t : texts)
        store.appendText(t.constData(), t.size());
}

// A text as a kept QString must read: its characters, and the NUL that
// QString keeps after them.
void expectText(const QString& got, const QString& want, const QByteArray& from)
{
    EXPECT_EQ(got, want) << from.toHex().constData();
    EXPECT_FALSE(got.isNull());
    EXPECT_EQ(got.constData()[got.size()], QChar(0)) << from.toHex().constData();
}

QByteArray repeated(const char* piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace

// Every text reads as QString::fromUtf8() decodes it, whatever its length
// (the decoder works in pieces of 4, 8 and 16 bytes) and wherever a byte
// other than ASCII stands, invalid and cut-off sequences and a byte order
// mark included.
TEST(RowStoreText, DecodesAsFromUtf8)
{
    QList<QByteArray> texts;
    for (int length = 1; length <= 40; ++length) {
        const QByteArray ascii = repeated("abcdefghij", 4).left(length);
        texts << ascii;
        for (int at : {0, length / 2, length - 1}) {
            QByteArray accented = ascii;
            accented.replace(at, 1, "\xC3\xBC");  // u-umlaut
            texts << accented;
        }
    }
    texts << QByteArray("\xEF\xBB\xBF"
                        "abc")
          << QByteArray("a\xEF\xBB\xBF"
                        "b")
          << QByteArray("\xC3") << QByteArray("abcdefgh\xE2\x82") << QByteArray("\xF0\x9F\x98\x80 smile")
          << QByteArray("\xED\xA0\x80 surrogate") << QByteArray("\xC0\xAF overlong") << QByteArray("\xFF\xFE\x80")
          << QByteArray("\xF4\x90\x80\x80 beyond") << repeated("\xE2\x82\xAC", 300)  // longer than a block
          << repeated("Long text ", 4000) + "\xC3\xBC";                             // longer than any block
    RowStore store;
    fillTexts(store, texts);
    for (qsizetype r = 0; r < texts.size(); ++r) {
        const QString want = QString::fromUtf8(texts.at(r));
        expectText(store.value(r, 0).toString(), want, texts.at(r));
        expectText(store.text(store.row(r)[0]), want, texts.at(r));
    }
}

TEST(RowStoreText, EmptyIsNotNullAndNullIsInvalid)
{
    RowStore store;
    store.reset({QStringLiteral("T")});
    store.appendText("", 0);
    store.appendNull();
    EXPECT_TRUE(store.value(0, 0).isValid());
    EXPECT_FALSE(store.value(0, 0).toString().isNull());
    EXPECT_TRUE(store.value(0, 0).toString().isEmpty());
    EXPECT_FALSE(store.value(1, 0).isValid());
}

// Texts share the memory they are decoded into: the ones kept must keep
// their value while later texts are read, after the store has gone, and
// when one of them is changed.
TEST(RowStoreText, KeptTextsStayAsRead)
{
    QList<QByteArray> texts;
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("Row %1 of the register, M\u00fcller").arg(i).toUtf8() + repeated("x", i % 37);
    QStringList kept;
    QList<qsizetype> keptRows;
    {
        RowStore store;
        fillTexts(store, texts);
        for (int pass = 0; pass < 2; ++pass) {
            for (qsizetype r = 0; r < texts.size(); ++r) {
                const QString t = store.value(r, 0).toString();
                // Some kept, in runs and alone; the others dropped at once.
                if (r % 7 == 0 || (r / 100) % 5 == 0) {
                    kept << t;
                    keptRows << r;
                }
            }
        }
        for (qsizetype k = 0; k < kept.size(); ++k)
            ASSERT_EQ(kept.at(k), QString::fromUtf8(texts.at(keptRows.at(k)))) << k;
        // A change to one kept text is its own.
        kept[0] += QStringLiteral(" changed");
        EXPECT_EQ(kept.at(0), QString::fromUtf8(texts.at(0)) + QStringLiteral(" changed"));
        EXPECT_EQ(kept.at(1), QString::fromUtf8(texts.at(keptRows.at(1))));
        EXPECT_EQ(store.value(1, 0).toString(), QString::fromUtf8(texts.at(1)));
        store.reset({QStringLiteral("T")});
    }
    for (qsizetype k = 1; k < kept.size(); ++k)
        ASSERT_EQ(kept.at(k), QString::fromUtf8(texts.at(keptRows.at(k)))) << k;
    // Outliving the store, a text can still grow.
    QString last = kept.takeLast();
    last += QString(500, QLatin1Char('y'));
    EXPECT_EQ(last, QString::fromUtf8(texts.at(keptRows.last())) + QString(500, QLatin1Char('y')));
    for (qsizetype k = 1; k < kept.size(); ++k)
        ASSERT_EQ(kept.at(k), QString::fromUtf8(texts.at(keptRows.at(k)))) << k;
}

// A text handed to another thread and dropped there frees its memory for
// the next reads only then.
TEST(RowStoreText, TextsDroppedOnAnotherThread)
{
    QList<QByteArray> texts;
    for (int i = 0; i < 200; ++i)
        texts << QStringLiteral("Text number %1").arg(i).toUtf8();
    RowStore store;
    fillTexts(store, texts);
    QStringList handed;
    for (qsizetype r = 0; r < 100; ++r)
        handed << store.value(r, 0).toString();
    QThread* other = QThread::create([list = std::move(handed)]() mutable { list.clear(); });
    other->start();
    QStringList later;
    for (qsizetype r = 100; r < texts.size(); ++r)
        later << store.value(r, 0).toString();
    other->wait();
    delete other;
    for (qsizetype r = 0; r < texts.size(); ++r)
        EXPECT_EQ(store.value(r, 0).toString(), QString::fromUtf8(texts.at(r)));
    for (qsizetype k = 0; k < later.size(); ++k)
        EXPECT_EQ(later.at(k), QString::fromUtf8(texts.at(100 + k)));
}

TEST(RowStoreText, NumbersAsQStringNumber)
{
    RowStore store;
    store.reset({QStringLiteral("N")});
    QList<qint64> numbers{0, 7, -7, 1234567890123, std::numeric_limits<qint64>::min(),
                          std::numeric_limits<qint64>::max()};
    // Every length of digits, and the numbers either side of a new digit.
    for (qint64 ten = 1; ten <= std::numeric_limits<qint64>::max() / 10; ten *= 10)
        numbers << ten << ten - 1 << -ten << 1 - ten << ten * 10 - 1 << ten * 3 + 7;
    QStringList kept;
    for (qint64 n : numbers) {
        const QString got = store.numberText(n);
        expectText(got, QString::number(n), QByteArray::number(n));
        kept << got;
    }
    for (qsizetype k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept.at(k), QString::number(numbers.at(k)));
}

// Doubles read as QVariant::toString() writes them, whichever way the text
// is made: plain decimals of every length, whole numbers, the tiny and the
// huge, values next to a power of ten or between two doubles, and doubles
// of every exponent with random digits.
TEST(RowStoreText, DoublesAsQVariantWritesThem)
{
    QList<double> values{0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.5,
                         57.31,
                         -57.31,
                         99.99,
                         0.01,
                         1.5e-7,
                         100.0,
                         120.0,
                         1e5,
                         1e15,
                         1e16,
                         123456789012345.0,
                         12345678901234.5,
                         1234567890123456.0,
                         999999999999999.9,
                         0.1 + 0.2,
                         1.0 / 3.0,
                         2.0 / 3.0,
                         9007199254740993.0,
                         std::nextafter(1.0, 2.0),
                         std::nextafter(10.0, 0.0),
                         std::nextafter(1e15, 0.0),
                         std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::epsilon(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(20240611);
    // Decimals as a register holds them: up to 17 digits, 0 to 9 of them
    // after the point, and their neighbours.
    for (int digits = 1; digits <= 17; ++digits) {
        for (int after = 0; after <= std::min(digits, 9); ++after) {
            for (int i = 0; i < 60; ++i) {
                quint64 m = random() % quint64(std::pow(10.0, digits));
                const double v = double(m) / std::pow(10.0, after);
                values << v << -v << std::nextafter(v, 0.0) << std::nextafter(v, 1e300);
            }
        }
    }
    // Doubles of every exponent, their digits at random.
    for (int i = 0; i < 20000; ++i) {
        const quint64 bits = random();
        double v;
        memcpy(&v, &bits, sizeof v);
        values << v;
    }
    for (int e = -30; e <= 30; ++e)
        values << std::pow(10.0, e) << std::nextafter(std::pow(10.0, e), 0.0) << 5 * std::pow(10.0, e);

    RowStore store;
    store.reset({QStringLiteral("D")});
    for (double v : values)
        store.appendDouble(v);
    QStringList kept;
    for (qsizetype r = 0; r < values.size(); ++r) {
        const QString want = QVariant(values.at(r)).toString();
        ASSERT_EQ(want, QString::number(values.at(r), 'g', QLocale::FloatingPointShortest));
        const QString got = store.doubleText(store.row(r)[0].d);
        expectText(got, want, QByteArray::number(values.at(r), 'g', 17));
        ASSERT_EQ(store.value(r, 0).toString(), want);
        if (r % 3 == 0)
            kept << got;
    }
    for (qsizetype k = 0; k < kept.size(); ++k)
        ASSERT_EQ(kept.at(k), QVariant(values.at(k * 3)).toString()) << k;
}
