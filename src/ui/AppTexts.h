#pragma once

// The program's own texts and web addresses, named once.
namespace AppTexts {
inline constexpr const char* ApplicationTitle = "Kelvo教学专用倒计时定时器";
inline constexpr const char* DesignedTitle = "Kelvo专用倒计时器 1.1 免费版";
inline constexpr const char* DesignedDigits = "0379";
inline constexpr const char* HelpLine =
    "\r\n功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序   ESC退出";
inline constexpr const char* TitleHint = "点击修改标题";
inline constexpr const char* BadgeHint = "点击查看，如何赞助我们！谢谢！";
inline constexpr const char* HiddenStartCaption = "开始";

inline constexpr const char* TitleDialogCaption = "自定义标题";
inline constexpr const char* TitleDialogPrompt = "内容： ";

inline constexpr const char* AboutCaption = "关于本程序";
}

// Pages on the product's web site; the base address is chosen at build time.
namespace WebPages {
inline constexpr const char* SiteBase = KELVO_SITE_URL;
inline constexpr const char* SponsorPath = "/?thread-index-fid-1-tid-13.htm";
inline constexpr const char* FarewellPath = "/?thread-index-fid-1-tid-21.htm";
}
