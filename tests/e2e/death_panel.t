# The death panel says plainly what a revival keeps, and what became of a
# press on the video: not ready yet, closed early, or watched to the end.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 3
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> press GameManager.OnClickJobs
> press JobsPanelScript.OnClickJobs
> press JobsPanelScript.OnClickJob1
> call GameManager.Die 1
> text diePanel.videoNote
= "Keep your name, portrait and gender and play on. Age, money, belongings and skills start over, with up to 50 more health and hunger."
# No video is ready: the panel says so in the note's place, over no button.
> press GameManager.WatchVide
= "ok"
> visible dieNoticeText
= true
> text dieNoticeText
= "The video is not ready yet, try again in a moment"
> visible diePanel.videoNote
= false
> visible infoPanel
= false
> buttons
~ "GameManager.RestartLife","GameManager.WatchVide"
> wait 4
> visible dieNoticeText
= false
> visible diePanel.videoNote
= true
# A video closed before its end revives no one, and the panel says why.
> ad video loaded
> press GameManager.WatchVide
= "ok"
> ad video opened
> ad video closed
> visible diePanel
= true
> text dieNoticeText
= "Only a video watched to the end revives you"
# Watched to the end: the same name and portrait, a new life's age and money.
> ad video loaded
> press GameManager.WatchVide
= "ok"
> ad video opened
> ad video rewarded 10 coins
> ad video closed
> visible diePanel
= false
> visible dieNoticeText
= false
> get GameManager.dataNew.player.name
= "Alex"
> get GameManager.dataNew.player.avatar
= 3
> get GameManager.dataNew.player.days
= 0
> get GameManager.dataNew.cash
= 5
