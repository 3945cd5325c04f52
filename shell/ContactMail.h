#pragma once

#include "platform/mail/Message.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The messages of the Help menu's contact commands: the recommendation mail,
// the enquiry to the administrators or the maker's sales address, and the
// freeware survey. Typed text is HTML-escaped before it enters a body.
namespace zav {

// The maker's addresses (the web page named in the recommendation mail, the
// pages of the Help menu, and the survey's recipient).
inline const QString kMakerWebAddress = QStringLiteral("https://www.orlix.com.au/zavora");
inline const QString kMakerSupportPage = QStringLiteral("https://www.orlix.com.au/zavora/support");
inline const QString kMakerOverviewVideo = QStringLiteral("https://www.orlix.com.au/zavora/videos/overview");
inline const QString kMakerSystemVideo = QStringLiteral("https://www.orlix.com.au/zavora/videos/integrated-system");
inline const QString kMakerVideoChannel = QStringLiteral("https://www.orlix.com.au/videos");
inline const QString kMakerSurveyAddress = QStringLiteral("sales@orlix.com.au");

// "<HTML><STYLE ...>" ... "<BODY>" + content + "</BODY></HTML>".
QString FrameHtmlBody(const QString& content);

// Tell a Friend: no recipient, the subject, the vault's two user properties
// and the recommendation text above the user's signature.
mail::Message TellAFriendMessage();

// The enquiry: "ADMINISTRATOR" goes to the active Administrators' addresses,
// "SALES" to the maker's sales address of the settings.
QStringList EnquiryRecipients(const QString& kind);
QString EnquiryHtmlContent(const QString& subject, const QString& details);
QString EnquiryTextBody(const QString& subject, const QString& details);
// The HTML message and the plain-text second try.
mail::Message EnquiryHtmlMessage(const QString& kind, const QString& subject, const QString& details);
mail::Message EnquiryTextMessage(const QString& kind, const QString& subject, const QString& details);
// Sends the HTML message; when that fails, says why and sends the plain-text
// one. True when either was sent.
bool SendEnquiry(const QString& kind, const QString& subject, const QString& details);

// The survey's answers: "Yes", "No" or "Maybe" per question; the consent to
// publish the comments is asked only when there are comments.
struct SurveyAnswers
{
    std::array<QString, 3> questions;
    std::array<QString, 3> answers;
    QString country;
    QString system;
    QString comments;
    std::optional<bool> consent;
};

// The content part, every blank turned into a non-breaking space.
QString SurveyContent(const SurveyAnswers& answers);
mail::Message SurveyMessage(const SurveyAnswers& answers);

}  // namespace zav
