/*
 * Maps each view kind to its fixed texts through one table and recognises a kind again from a
 * window caption. TextsOf guards the table, so the texts for ViewKind::None or a value outside 1
 * to 5 come back empty, and the two functions that take the filter add their suffix only where
 * SwitchApplies agrees.
 */
#include "analyzer/browse/ViewKind.h"

namespace quilvo {

namespace {

struct KindTexts {
    const char *caption;
    const char *frame;
    const char *captionKey; // what a caption is searched for
    const char *description;
};

// Indexed by the stored value - 1.
constexpr KindTexts kTexts[] = {
    {"全ｱﾄﾞﾚｽ表示", "表示内容：全ｱﾄﾞﾚｽ", "全ｱﾄﾞﾚｽ", "全ｱﾄﾞﾚｽ対象"},
    {"ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ表示", "表示内容：ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ", "ﾌﾟﾗｲﾍﾞｰﾄ", "ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ対象"},
    {"ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ表示", "表示内容：ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ", "ｸﾞﾛｰﾊﾞﾙ", "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ対象"},
    {"指定ｱﾄﾞﾚｽ表示", "表示内容：指定ｱﾄﾞﾚｽ", "指定ｱﾄﾞﾚｽ", "指定ｱﾄﾞﾚｽ対象"},
    {"ｱｸｾｽｴﾗｰ表示", "表示内容：ｱｸｾｽｴﾗｰ", "ｱｸｾｽｴﾗｰ", "ｱｸｾｽｴﾗｰ対象"},
};

const KindTexts *TextsOf(ViewKind kind)
{
    const int value = static_cast<int>(kind);
    // Row 0 belongs to value 1: SpecifiedAddress, stored as 4, reads kTexts[3]. The rows must keep
    // the order of the enum values.
    return value >= 1 && value <= 5 ? &kTexts[value - 1] : nullptr;
}

} // namespace

std::optional<ViewKind> ViewKindFromValue(int value)
{
    if (value < 1 || value > 5)
        return std::nullopt;
    return static_cast<ViewKind>(value);
}

QString ViewCaptionText(ViewKind kind)
{
    const KindTexts *texts = TextsOf(kind);
    return texts ? QString::fromUtf8(texts->caption) : QString();
}

QString ViewFrameCaption(ViewKind kind)
{
    const KindTexts *texts = TextsOf(kind);
    return texts ? QString::fromUtf8(texts->frame) : QString();
}

bool SwitchApplies(ViewKind kind)
{
    return kind != ViewKind::None && kind != ViewKind::AccessErrors;
}

QString ListWindowCaption(ViewKind kind, AccessFilter filter)
{
    QString caption = ViewCaptionText(kind);
    if (filter == AccessFilter::NormalOnly && SwitchApplies(kind))
        caption += QStringLiteral("(正常ｱｸｾｽ分)");
    return caption;
}

ViewKind ViewKindFromCaption(const QString &caption)
{
    for (ViewKind kind : kAllViewKinds) {
        // No null check is needed, as kAllViewKinds holds only the values 1 to 5. The "(正常ｱｸｾｽ分)"
        // suffix contains none of the keys, so it cannot change the result.
        if (caption.contains(QString::fromUtf8(TextsOf(kind)->captionKey)))
            return kind;
    }
    return ViewKind::None;
}

QString ViewTargetDescription(ViewKind kind, AccessFilter filter)
{
    const KindTexts *texts = TextsOf(kind);
    if (!texts)
        return {};
    QString description = QString::fromUtf8(texts->description);
    if (filter == AccessFilter::NormalOnly && SwitchApplies(kind))
        description += QStringLiteral("[正常ｱｸｾｽ分のみ]");
    return description;
}

} // namespace quilvo
