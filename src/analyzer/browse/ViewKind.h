#pragma once
// The five views of the log table and their fixed texts. A list window of a
// kind carries the kind's caption text and is recognised by it.
#include <QString>
#include <array>
#include <optional>

namespace quilvo {

// Stored values are fixed: 0 none, 1..5 the views.
enum class ViewKind : int {
    None = 0,
    AllAddresses = 1,
    PrivateAddresses = 2,
    GlobalAddresses = 3,
    SpecifiedAddress = 4,
    AccessErrors = 5,
};

// The state of the main window's switch "正常ｱｸｾｽ分のみ対象".
enum class AccessFilter { All, NormalOnly };

inline constexpr std::array<ViewKind, 5> kAllViewKinds{ViewKind::AllAddresses, ViewKind::PrivateAddresses,
                                                       ViewKind::GlobalAddresses, ViewKind::SpecifiedAddress,
                                                       ViewKind::AccessErrors};
// Order in which the switch reopens the address views it closed.
inline constexpr std::array<ViewKind, 4> kSwitchReopenOrder{ViewKind::AllAddresses, ViewKind::SpecifiedAddress,
                                                            ViewKind::GlobalAddresses, ViewKind::PrivateAddresses};
// Order in which the period command reopens the views it closed.
inline constexpr std::array<ViewKind, 5> kPeriodReopenOrder{ViewKind::AllAddresses, ViewKind::SpecifiedAddress,
                                                            ViewKind::GlobalAddresses, ViewKind::PrivateAddresses,
                                                            ViewKind::AccessErrors};

// The kind for a stored value 1..5; nullopt for any other value.
std::optional<ViewKind> ViewKindFromValue(int value);

// "全ｱﾄﾞﾚｽ表示" …; empty for ViewKind::None.
QString ViewCaptionText(ViewKind kind);
// "表示内容：全ｱﾄﾞﾚｽ" …; empty for ViewKind::None.
QString ViewFrameCaption(ViewKind kind);
// A new list window's caption: the caption text, plus "(正常ｱｸｾｽ分)" for
// kinds 1-4 while the switch is on.
QString ListWindowCaption(ViewKind kind, AccessFilter filter);
// True when the switch applies to the kind (1-4; not the access-error view).
bool SwitchApplies(ViewKind kind);

// The kind a list window's caption tells: the first of "全ｱﾄﾞﾚｽ",
// "ﾌﾟﾗｲﾍﾞｰﾄ", "ｸﾞﾛｰﾊﾞﾙ", "指定ｱﾄﾞﾚｽ", "ｱｸｾｽｴﾗｰ" found, in that order; None
// when no one is found.
ViewKind ViewKindFromCaption(const QString &caption);
// The status bar's description of a view ("全ｱﾄﾞﾚｽ対象", …, followed by
// "[正常ｱｸｾｽ分のみ]" for kinds 1-4 while the switch is on); empty for None.
QString ViewTargetDescription(ViewKind kind, AccessFilter filter);

} // namespace quilvo
