// JSON keys of every record, in one place. Each constant is named exactly as
// its key text, so "userID" (notice-group replies) and "userId" (mail
// requests) are two different constants on purpose.
#pragma once

#include <QLatin1StringView>

namespace kova::model::keys {

// Customers, materials, contracts and reference lists.
inline constexpr QLatin1StringView custID{"custID"};
// Contract2::fromJson reads this as text, so a customer number sent as a JSON number comes out as
// the empty text.
inline constexpr QLatin1StringView kunnr{"kunnr"};
// The customer name of a contract line, read as string-or-empty.
inline constexpr QLatin1StringView name1{"name1"};
inline constexpr QLatin1StringView name2{"name2"};
inline constexpr QLatin1StringView name3{"name3"};
inline constexpr QLatin1StringView city1{"city1"};
inline constexpr QLatin1StringView stceg{"stceg"};
inline constexpr QLatin1StringView street{"street"};
inline constexpr QLatin1StringView telNumber{"telNumber"};
inline constexpr QLatin1StringView telExtens{"telExtens"};
inline constexpr QLatin1StringView faxNumber{"faxNumber"};
inline constexpr QLatin1StringView faxExtens{"faxExtens"};
inline constexpr QLatin1StringView loevm{"loevm"};
inline constexpr QLatin1StringView lzone{"lzone"};
inline constexpr QLatin1StringView bzirk{"bzirk"};
inline constexpr QLatin1StringView bukrs{"bukrs"};
// Read from a contract line; it goes out with each order line as the sales organisation.
inline constexpr QLatin1StringView vkorg{"vkorg"};
// Material number and text of a contract line, both read as string-or-empty.
inline constexpr QLatin1StringView matnr{"matnr"};
inline constexpr QLatin1StringView maktx{"maktx"};
inline constexpr QLatin1StringView zmeng{"zmeng"};
inline constexpr QLatin1StringView zterm{"zterm"};
inline constexpr QLatin1StringView werks{"werks"};
inline constexpr QLatin1StringView vstel{"vstel"};
inline constexpr QLatin1StringView route{"route"};
// Inco1::fromJson reads the delivery method code from this key; the order line sends the same code
// on.
inline constexpr QLatin1StringView inco1{"inco1"};
inline constexpr QLatin1StringView inco2{"inco2"};
// Inco1::fromJson takes its display text from this key.
inline constexpr QLatin1StringView bezei{"bezei"};
// Contract2 reads this with numberValue, so " 12.5" counts as 12.5 and "12.5x" as 0; the result is
// then narrowed to float.
inline constexpr QLatin1StringView kbetr{"kbetr"};
// The contract number, which becomes the order line's reference document.
inline constexpr QLatin1StringView vbeln{"vbeln"};
inline constexpr QLatin1StringView auart{"auart"};
// Read from the contract; createOrderConfirmArray sends this value, not `auart`, as the order
// line's document type.
inline constexpr QLatin1StringView auarth{"auarth"};
// Validity start and end are both read with numberValue, so a numeric string counts as its number.
inline constexpr QLatin1StringView guebg{"guebg"};
inline constexpr QLatin1StringView gueen{"gueen"};
inline constexpr QLatin1StringView otCode{"otCode"};
inline constexpr QLatin1StringView otName{"otName"};
inline constexpr QLatin1StringView orderType{"orderType"};
inline constexpr QLatin1StringView transID{"transID"};
inline constexpr QLatin1StringView transName{"transName"};
inline constexpr QLatin1StringView tvstzId{"tvstzId"};
inline constexpr QLatin1StringView tvstzName{"tvstzName"};

// Order lines as sent to SAP.
inline constexpr QLatin1StringView vgbel{"vgbel"};
inline constexpr QLatin1StringView vtweg{"vtweg"};
inline constexpr QLatin1StringView spart{"spart"};
inline constexpr QLatin1StringView kunwe{"kunwe"};
inline constexpr QLatin1StringView kunag{"kunag"};
inline constexpr QLatin1StringView bstkd{"bstkd"};
inline constexpr QLatin1StringView ysdd{"ysdd"};
inline constexpr QLatin1StringView posnr{"posnr"};
inline constexpr QLatin1StringView kwmeng{"kwmeng"};
inline constexpr QLatin1StringView plant{"plant"};
inline constexpr QLatin1StringView rootSeq{"rootSeq"};
inline constexpr QLatin1StringView orderSeq{"orderSeq"};
inline constexpr QLatin1StringView matnrName{"matnrName"};
inline constexpr QLatin1StringView kunweName{"kunweName"};
inline constexpr QLatin1StringView orderUserName{"orderUserName"};
// OrderConfirm::toRequestJson puts an array under this key that holds the sender as its only
// recipient.
inline constexpr QLatin1StringView mailList{"mailList"};
// MailUser::toRequestJson writes the recipient's identity under this key, paired with `mail`.
inline constexpr QLatin1StringView userId{"userId"};
// The recipient's address in a mail request; a MailUser built from a notice-group member takes it
// from that member's `email`.
inline constexpr QLatin1StringView mail{"mail"};

// Notice mail entries.
inline constexpr QLatin1StringView otVbeln{"otVbeln"};
inline constexpr QLatin1StringView carNo{"carNo"};
inline constexpr QLatin1StringView remark{"remark"};
inline constexpr QLatin1StringView userName{"userName"};

// Notice-group members.
inline constexpr QLatin1StringView userID{"userID"};
// Read as string-or-empty for each notice-group member, so a personnel number sent as a JSON
// number becomes empty.
inline constexpr QLatin1StringView pernr{"pernr"};
// NoticeGroup::fromJson reads `nachn` and `vorna` as text and joins them in this order into the
// member's display name.
inline constexpr QLatin1StringView nachn{"nachn"};
inline constexpr QLatin1StringView vorna{"vorna"};
inline constexpr QLatin1StringView mobile{"mobile"};
inline constexpr QLatin1StringView headShot{"headShot"};
inline constexpr QLatin1StringView email{"email"};
inline constexpr QLatin1StringView gender{"gender"};
// Read as text, so a group type sent as the JSON number 1 gives the empty text rather than "1".
inline constexpr QLatin1StringView type{"type"};

// Order history lines.
inline constexpr QLatin1StringView audat{"audat"};
inline constexpr QLatin1StringView erzet{"erzet"};
inline constexpr QLatin1StringView arktx{"arktx"};
inline constexpr QLatin1StringView cmpre{"cmpre"};
inline constexpr QLatin1StringView fkimg{"fkimg"};
inline constexpr QLatin1StringView fkimg1{"fkimg1"};

// Pushed notices.
inline constexpr QLatin1StringView newsId{"newsId"};
inline constexpr QLatin1StringView content{"content"};
inline constexpr QLatin1StringView endDate{"endDate"};
inline constexpr QLatin1StringView startDate{"startDate"};
inline constexpr QLatin1StringView title{"title"};
inline constexpr QLatin1StringView sourceId{"sourceId"};
inline constexpr QLatin1StringView uploadImage{"uploadImage"};

} // namespace kova::model::keys
