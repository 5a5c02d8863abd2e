/*
 * Builds sample texts by joining random picks from fixed word lists with random digits. The
 * caller's generator is the only state that changes from call to call, so adding or dropping a
 * draw in one method shifts the values drawn after it from the same generator. The word lists are
 * initialised at program start, so static initialisers of other source files must not call in
 * here.
 */
#include "tools/mkinstall/SampleText.h"

#include "platform/vb/Conversion.h"

namespace {

// 髙 and 﨑 are extension characters of code page 932 that plain JIS X 0208 lacks; they show whether
// a conversion keeps them.
const QStringList kSurnames = {"佐藤", "鈴木", "高橋", "田中", "伊藤",   "渡辺", "山本", "中村",
                               "小林", "加藤", "吉田", "山田", "佐々木", "山口", "松本", "井上",
                               "木村", "林",   "斎藤", "清水", "髙橋",   "﨑山", "齋藤", "長谷川"};
const QStringList kGiven = {"太郎", "花子", "一郎",   "美咲",   "健太",   "陽菜",  "翔",
                            "結衣", "大輔", "さくら", "誠",     "由美",   "拓也",  "愛",
                            "直樹", "彩",   "浩二",   "真由美", "ひろし", "アキラ"};
const QStringList kKana = {"サトウ",   "スズキ",   "タカハシ", "タナカ", "イトウ", "ワタナベ",
                           "ヤマモト", "ナカムラ", "コバヤシ", "カトウ", "ヨシダ", "ヤマダ"};
const QStringList kKanaGiven = {"タロウ", "ハナコ", "イチロウ", "ミサキ", "ケンタ", "ヒナ", "ショウ", "ユイ"};
// The empty entry gives about a quarter of the companies no legal form.
const QStringList kCompanies = {"株式会社", "有限会社", "合同会社", ""};
const QStringList kCompanyWords = {"東都不動産",     "みなと住宅", "さくら管理",     "富士ハウジング",
                                   "青葉エステート", "ひかり商事", "中央リアルティ", "北斗建物",
                                   "大和地所",       "若葉ホーム"};
const QStringList kBuildingHeads = {"メゾン",   "コーポ",   "ハイツ", "レジデンス", "パレス",
                                    "グランド", "シャトー", "ヴィラ", "サンライズ", ""};
const QStringList kBuildingWords = {"さくら",   "青葉", "緑ヶ丘", "若葉",   "白鷺",   "桜坂",
                                    "ひまわり", "欅",   "椿",     "藤が丘", "表参道", "ソレイユ"};
const QStringList kBuildingTails = {"", "Ⅱ", "Ⅲ", "弐番館", "壱番館", "Ａ棟", "Ｂ棟", "ハウス", "荘"};
const QStringList kPrefectures = {"東京都", "神奈川県", "埼玉県", "千葉県",
                                  "大阪府", "愛知県",   "福岡県", "北海道"};
const QStringList kCities = {"世田谷区",         "杉並区",       "横浜市港北区", "川崎市中原区",
                             "さいたま市浦和区", "船橋市",       "大阪市北区",   "名古屋市中区",
                             "福岡市博多区",     "札幌市中央区", "練馬区",       "大田区"};
const QStringList kTowns = {"桜新町", "下高井戸", "日吉本町", "小杉町",   "高砂", "本町", "梅田",
                            "栄",     "博多駅前", "北一条西", "石神井台", "蒲田", "上町", "中央"};
const QStringList kLayouts = {"1R", "1K", "1DK", "1LDK", "2K", "2DK", "2LDK", "3DK", "3LDK", "4LDK"};
const QStringList kStructures = {"木造", "軽量鉄骨造", "鉄骨造", "RC造", "SRC造", "ALC造"};
const QStringList kKinds = {"アパート", "マンション", "一戸建", "テラスハウス",
                            "店舗",     "事務所",     "倉庫",   "駐車場"};
// The sentences mix full-width digits, half-width kana and the one-character ㎡, so a note holds
// characters of one and of two bytes in code page 932.
const QStringList kSentences = {"南向きで日当たり良好です。",
                                "駅まで徒歩圏内、買い物便利。",
                                "ペット相談可（小型犬のみ）。",
                                "２０２２年にクロス張替え済み。",
                                "オーナー様は近隣にお住まいです。",
                                "鍵は管理会社にて保管しています。",
                                "内見の際は前日までにご連絡ください。",
                                "駐輪場あり。バイク置場は要相談。",
                                "角部屋、２面採光。",
                                "礼金の交渉は不可とのことです。",
                                "㎡単価は周辺相場並み。",
                                "ｲﾝﾀｰﾈｯﾄ無料（光回線）。"};
const QStringList kStaff = {"営業一課 佐藤", "営業二課 田中", "店長 山本", "鈴木", "高橋", "管理部 中村"};
const QStringList kEras = {"S", "H", "R"};

// Draws digit by digit rather than one number, so leading zeros stay: a count of 3 can give "007".
// A count of 0 gives an empty text.
QString digits(Prng& rng, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(static_cast<char16_t>(u'0' + rng.below(10)));
    return text;
}

}  // namespace

// Some stations, such as 渋谷 and 新宿, lie on two lines, so a station name alone does not tell the
// line. The list is built at the first call and lives until the program ends, so callers may keep
// the reference.
const QList<SampleText::Line>& SampleText::lines() {
    static const QList<Line> kLines = {
        {"東急田園都市線", {"渋谷", "池尻大橋", "三軒茶屋", "駒沢大学", "桜新町", "用賀", "二子玉川"}},
        {"京王線", {"新宿", "笹塚", "明大前", "下高井戸", "桜上水", "千歳烏山", "調布"}},
        {"東急東横線", {"渋谷", "中目黒", "学芸大学", "自由が丘", "武蔵小杉", "日吉", "綱島"}},
        {"ＪＲ中央線", {"東京", "御茶ノ水", "四ツ谷", "新宿", "中野", "高円寺", "阿佐ケ谷", "荻窪"}},
        {"西武池袋線", {"池袋", "練馬", "石神井公園", "大泉学園", "ひばりヶ丘"}},
        {"大阪メトロ御堂筋線", {"梅田", "淀屋橋", "本町", "心斎橋", "なんば", "天王寺"}},
    };
    return kLines;
}

const QStringList& SampleText::prefectures() {
    return kPrefectures;
}
const QStringList& SampleText::layouts() {
    return kLayouts;
}
const QStringList& SampleText::structures() {
    return kStructures;
}
const QStringList& SampleText::kinds() {
    return kKinds;
}

QString SampleText::surname(Prng& rng) {
    return rng.pick(kSurnames);
}
QString SampleText::givenName(Prng& rng) {
    return rng.pick(kGiven);
}

QString SampleText::fullName(Prng& rng) {
    // Names are typed with a full-width blank, a half-width one, or none.
    static const QStringList kGaps = {QStringLiteral("　"), QStringLiteral(" "), QString()};
    return surname(rng) + rng.pick(kGaps) + givenName(rng);
}

// Both parts are drawn on their own, so the reading need not match a name drawn by fullName for
// the same row.
QString SampleText::kanaName(Prng& rng) {
    return rng.pick(kKana) + u' ' + rng.pick(kKanaGiven);
}

QString SampleText::companyName(Prng& rng) {
    return rng.pick(kCompanies) + rng.pick(kCompanyWords);
}

QString SampleText::buildingName(Prng& rng) {
    return rng.pick(kBuildingHeads) + rng.pick(kBuildingWords) + rng.pick(kBuildingTails);
}

QString SampleText::townAddress(Prng& rng) {
    QString number = QString::number(rng.between(1, 9)) + u'-' + QString::number(rng.between(1, 30)) + u'-' +
                     QString::number(rng.between(1, 20));
    // About three in ten numbers are written in full width: "3-12-5" becomes "３－１２－５". The hyphens
    // need their own replacement because fullWidthDigits changes digits and nothing else.
    if (rng.percent(30)) number = fullWidthDigits(number).replace(u'-', u'－');
    return rng.pick(kTowns) + number;
}

QString SampleText::address(Prng& rng) {
    return rng.pick(kPrefectures) + rng.pick(kCities) + townAddress(rng);
}

QString SampleText::postalCode(Prng& rng) {
    return digits(rng, 3) + u'-' + digits(rng, 4);
}

// Both later groups have four digits whatever the prefix, so "03" gives ten digits in all and
// "045" eleven.
QString SampleText::phone(Prng& rng) {
    static const QStringList kAreas = {"03", "045", "044", "048", "06", "052", "090", "080"};
    return rng.pick(kAreas) + u'-' + digits(rng, 4) + u'-' + digits(rng, 4);
}

QString SampleText::email(Prng& rng, const QString& domain) {
    static const QStringList kUsers = {"sato", "suzuki", "takahashi", "tanaka",
                                       "info", "yamada", "k.ito",     "m-kato"};
    static const QStringList kDomains = {"example.jp", "example.com", "mail.example.ne.jp",
                                         "docomo.example.jp"};
    return rng.pick(kUsers) + QString::number(rng.below(1000)) + u'@' +
           (domain.isEmpty() ? rng.pick(kDomains) : domain);
}

QString SampleText::memo(Prng& rng) {
    QStringList parts;
    const int count = static_cast<int>(rng.between(2, 4));
    // The picks are independent, so one note can hold the same sentence twice.
    for (int i = 0; i < count; ++i) parts << rng.pick(kSentences);
    return parts.join(QStringLiteral("\r\n"));
}

QString SampleText::staff(Prng& rng) {
    return rng.pick(kStaff);
}

QString SampleText::eraYearMonth(Prng& rng) {
    const QString era = rng.pick(kEras);
    // The last year drawn for each era: S63, H31 and R06. S starts at 40, the others at 1, and the
    // year is padded to two digits, so R and 2 give "R02".
    const int last = era == u"S" ? 63 : era == u"H" ? 31 : 6;
    const QString year =
        QStringLiteral("%1").arg(rng.between(era == u"S" ? 40 : 1, last), 2, 10, QChar(u'0'));
    // The values 2 and 3 both take the default branch, so half of the results carry a real month,
    // a quarter end in "/00" and a quarter have the year alone.
    switch (rng.below(4)) {
        case 0:
            return era + year;
        case 1:
            return era + year + QStringLiteral("/00");
        default:
            return era + year + u'/' + QStringLiteral("%1").arg(rng.between(1, 12), 2, 10, QChar(u'0'));
    }
}

// Month 0 is among the draws, so "1998/00", a year with no known month, comes up beside "1998/04".
QString SampleText::westernYearMonth(Prng& rng) {
    return QStringLiteral("%1/%2").arg(rng.between(1970, 2024)).arg(rng.between(0, 12), 2, 10, QChar(u'0'));
}

QString SampleText::fullWidthDigits(const QString& text) {
    QString wide = text;
    // The full-width digits follow each other from U+FF10 as the plain ones do from U+0030, so the
    // offset carries over: "7" becomes U+FF17. Other characters stay.
    for (QChar& c : wide)
        if (c >= u'0' && c <= u'9') c = QChar(0xFF10 + (c.unicode() - u'0'));
    return wide;
}

QDateTime SampleText::dateTime(Prng& rng, int days) {
    static const QDateTime kBase = vb::ZoneFree(QDate(2014, 4, 1), QTime(9, 0));
    // The day offset runs from 0 to days - 1 and the seconds from 0 to 35999, so times lie between
    // 09:00:00 and 18:59:59. With the default of 3650 days the last possible day is 2024-03-28;
    // with 0 or less it stays 2014-04-01.
    return kBase.addDays(rng.below(days)).addSecs(rng.below(10 * 3600));
}

// Draws a time of day too and drops it, so it moves the generator on as far as dateTime does.
QString SampleText::dateText(Prng& rng) {
    return dateTime(rng).date().toString(QStringLiteral("yyyy/MM/dd"));
}

// The position in the list is the kind, so the order must not change. A kind outside 0 to 5 gives
// a null string.
QString SampleText::pictureComment(int kind) {
    static const QStringList kComments = {"募集図面", "間取図",   "外観写真",
                                          "案内図面", "周辺地図", "室内動画"};
    return kind >= 0 && kind < kComments.size() ? kComments.at(kind) : QString();
}
