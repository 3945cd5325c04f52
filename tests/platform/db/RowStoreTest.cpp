#include "platform/db/RowStore.h"

#include <QThread>
#include <gtest/gtest.h>

#include <limits>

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
    for (qint64 n : {qint64(0), qint64(7), qint64(-7), qint64(1234567890123), std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max()})
        EXPECT_EQ(store.numberText(n), QString::number(n));
}
