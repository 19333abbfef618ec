#pragma once

// Every text the program shows, named once: the window, its menu, the
// options panel, the boxes and the sound layer's message. A translation
// starts here.
namespace AppTexts {
inline constexpr const char* ApplicationTitle = "Kelvo教学专用倒计时定时器";
inline constexpr const char* DesignedTitle = "Kelvo专用倒计时器 1.1 免费版";
inline constexpr const char* DesignedDigits = "0379";
inline constexpr const char* HelpLine =
    "\r\n功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序   ESC退出";
inline constexpr const char* TitleHint = "点击修改标题";
inline constexpr const char* BadgeHint = "点击查看，如何赞助我们！谢谢！";
inline constexpr const char* BadgeWord = "赞助我们";

inline constexpr const char* TitleDialogCaption = "自定义标题";
inline constexpr const char* TitleDialogPrompt = "内容： ";

// Also the caption of the hidden start button.
inline constexpr const char* StartCaption = "开始";
inline constexpr const char* StopCaption = "停止";
// Also the heading of the options panel.
inline constexpr const char* OptionsCaption = "倒计时选项设定";
inline constexpr const char* ShowHideCaption = "显示隐藏设置";
inline constexpr const char* ShowTitleCaption = "是否显示标题";
inline constexpr const char* ShowClockCaption = "是否显示下方小时间";
inline constexpr const char* ShowBadgeCaption = "是否显示赞助图标";
inline constexpr const char* FullScreenCaption = "全屏幕";
inline constexpr const char* ResolutionsCaption = "设置分辨率和刷新率";
// Width, height and refresh rate of one screen mode.
inline constexpr const char* ResolutionCaption = "%1 X %2 (刷新率%3)";
// Also the caption of the about box.
inline constexpr const char* AboutCaption = "关于本程序";
inline constexpr const char* QuitCaption = "退出程序";
// Holding the count and going on with it; the mark beside the held digits
// says so in words, not by colour alone.
inline constexpr const char* PauseCaption = "暂停/继续";
inline constexpr const char* PausedMark = "已暂停";
// A count that outlived the program (a crash, a power cut), at the next
// start: the seconds its end is away, or the local time it ended at (HH:mm).
inline constexpr const char* GoOnQuestion = "上次的倒计时尚未结束（还剩 %1 秒），是否继续？";
inline constexpr const char* GoOnCaption = "继续";
inline constexpr const char* GiveUpCaption = "放弃";
inline constexpr const char* EndedMeanwhile = "上次的倒计时已于 %1 结束";
// Locking the window against a stray key or click; while locked the menu
// offers only the unlock, the mark in the window's corner says so in words,
// and the close box asks first.
inline constexpr const char* LockCaption = "锁定";
inline constexpr const char* UnlockCaption = "解除锁定";
inline constexpr const char* LockedMark = "已锁定";
inline constexpr const char* LockedCloseQuestion = "计时已锁定，确定要关闭吗？";
// The one dialog for the choices beyond the designed count.
inline constexpr const char* MoreSettingsCaption = "更多设置…";
inline constexpr const char* MoreSettingsTitle = "更多设置";
inline constexpr const char* OvertimeCaption = "到时后继续计时（超时）(&O)";
inline constexpr const char* DigitsFormatLabel = "大数字显示为(&D)：";
// In the order of TDigitsFormat.
inline constexpr const char* DigitsFormatCaptions[] = {"秒（2700）", "分:秒（45:00）", "时:分:秒（0:45:00）"};
// The warning stages, one row each, as config.ini keeps them.
inline constexpr const char* StagesLabel = "提醒阶段(&S)：";
inline constexpr const char* StageColumns[] = {"剩余时间（秒，或 分:秒）", "颜色（#rrggbb）",
                                               "提示音（0无 1滴答 2最后几秒 3结束）", "文字"};
inline constexpr const char* AddStageCaption = "添加阶段(&A)";
inline constexpr const char* RemoveStageCaption = "删除阶段(&R)";
// A new row: five minutes left, orange.
inline constexpr const char* NewStageRow[] = {"300", "#ff8000", "0", "还剩5分钟"};
// The start and end line under the title, and the extra times' ends on it.
inline constexpr const char* TimesLineLabel = "开始/结束时间(&T)：";
// In the order of TTimesLine.
inline constexpr const char* TimesLineCaptions[] = {"不显示", "显示到分（09:00）", "显示到秒（09:00:00）"};
inline constexpr const char* ExtraPercentsLabel = "额外时间（%）(&E)：";
inline constexpr const char* ExtraPercentsHint = "如 25,50";
// The running count kept on disk, offered again at the next start.
inline constexpr const char* KeepCountCaption = "崩溃或断电后可继续计时(&K)";
// The screen the count is shown on; %1 its number, %2 × %3 its size in pixels.
inline constexpr const char* ScreensCaption = "显示在";
inline constexpr const char* ScreenCaption = "屏幕 %1（%2 × %3）";

// The about box, one line each; the site's addresses follow.
inline constexpr const char* AboutLines[] = {
    "感谢您使用本程序！",
    "",
    "",
    "可用于教学、演讲倒计时、比赛倒计时、活动倒计时等。       ",
    "",
    "",
    "Kelvo倒计时器开发组",
    "电话：暂无",
    "",
    "------------------------------------------",
};
inline constexpr const char* AboutForum = "论坛：";
inline constexpr const char* AboutMail = "邮箱：";
inline constexpr const char* AboutChat = "在线交流：";

inline constexpr const char* DurationLabel = "请选择倒计时时间";
inline constexpr const char* AlwaysSoundCaption = "始终声音提示";
// The threshold field sits in the blanks.
inline constexpr const char* LastSecondsCaption = "最后      秒声音提示";
inline constexpr const char* DigitSizeLabel = "字体大小调节：";
inline constexpr const char* ApplyCaption = "确定";
inline constexpr const char* CancelCaption = "取消";

// The remote view's menu item and dialog.
inline constexpr const char* RemoteCaption = "手机遥控与多屏显示…";
inline constexpr const char* RemoteDialogTitle = "手机遥控与多屏显示";
inline constexpr const char* RemoteDialogHint =
    "在同一网络的手机或电脑浏览器中打开下面的地址（或扫描二维码），即可看到倒计时：";
inline constexpr const char* RemoteNoAddress = "本机没有可用的网络地址，请先连接网络。";
// %1 the port asked for
inline constexpr const char* RemotePortTaken = "端口 %1 已被其他程序占用，手机遥控没有打开。";
// %1 the next free port
inline constexpr const char* RemoteUsePort = "改用端口 %1";
inline constexpr const char* RemoteCloseCaption = "关闭";
inline constexpr const char* PairedDevicesHeading = "已允许遥控的设备：";
inline constexpr const char* NoPairedDevices = "还没有允许遥控的设备。";
// %1 the device's address, %2 when it was let in
inline constexpr const char* PairedDeviceLine = "%1（%2 允许）";

// A phone asking to steer the timer, and taking that back from every phone.
// Pairing is open only for a while after the teacher opens it (the menu
// item or the dialog's button); the window says so meanwhile.
inline constexpr const char* OpenPairingCaption = "允许手机配对（2 分钟）";
inline constexpr const char* PairingOpenLine = "可以配对手机：在手机上打开查看页面，点“遥控”";
// %1 the device's address, %2 the code the asking phone shows
inline constexpr const char* PairPromptText = "来自 %1 的设备请求遥控，手机上显示 %2";
inline constexpr const char* PairAllowCaption = "允许";
inline constexpr const char* PairRefuseCaption = "拒绝";
inline constexpr const char* PairRememberCaption = "记住此设备";
inline constexpr const char* RevokeDevicesCaption = "撤销所有遥控设备";

inline constexpr const char* DeviceFailedMessage = "初始化音频播放设备失败！";
}

// Pages on the product's web site; the base address is chosen at build time.
namespace WebPages {
inline constexpr const char* SiteBase = KELVO_SITE_URL;
inline constexpr const char* SponsorPath = "/?thread-index-fid-1-tid-13.htm";
inline constexpr const char* FarewellPath = "/?thread-index-fid-1-tid-21.htm";
inline constexpr const char* ContactPath = "/?contact";
inline constexpr const char* ChatPath = "/?chat";
}
