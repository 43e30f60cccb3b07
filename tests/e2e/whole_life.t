# A whole life: a character is created, works, saves in the bank, buys
# shoes for a better job, works until the heart gives out, and is revived
# by a rewarded video with the main screen and both bars to go on with.
> type nameText Alex
= "ok"
> press GameManager.OnClickChooseAvatar 2
= "ok"
> press GameManager.OnClickProceed
= "ok"
> visible tutorialPanel
= true
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> visible tutorialPanel
= false
> pref Name
= "Alex"
> pref Avatar
= 2
> press GameManager.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJobs
= "ok"
> visible topPanel
= false
# Without shoes the second job is refused with its requirement text.
> press JobsPanelScript.OnClickJob2
= "ok"
> text infoPanelText
= "You need\nShoes\n"
> get GameManager.dataNew.cash
= 5
> get GameManager.dataNew.player.days
= 0
> log
~ "not eligible for job"
> clicks
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> get GameManager.dataNew.cash
= 10
> pref Cash
= 10
> get GameManager.dataNew.player.days
= 5
> text officeJobsPanelInfo.healthText
= "125 / 150"
> text officeJobsPanelInfo.hungerText
= "125 / 150"
> press JobsPanelScript.OnClickBack officeJobsPanel
= "ok"
> text topPanelInfo.cashText
= "10"
# Shoes open the second job.
> press GameManager.OnClickItems
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press ItemsPanelScript.OnClickTransport
= "ok"
> press ItemsPanelScript.OnClickBuyTransport 1
= "ok"
> icon transportContent 1
= "tick"
> get GameManager.dataNew.cash
= 0
> press ItemsPanelScript.OnClickBack transportPanel
= "ok"
> press GameManager.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> get GameManager.dataNew.cash
= 10
> get GameManager.dataNew.health
= 113
> press JobsPanelScript.OnClickBack officeJobsPanel
= "ok"
# The bank takes digits only.
> press GameManager.OnClickInfo
= "ok"
> press JobsPanelScript.OnClickBank
= "ok"
> type inputFieldText 12x
= "ok"
> press JobsPanelScript.OnClickDeposit
= "ok"
> text infoPanelText
= "Enter a whole amount in digits only (0 to 2147483647)"
> text inputFieldText
= ""
> get GameManager.dataNew.cash
= 10
> log
~ "invalid amount"
> type inputFieldText 4
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press JobsPanelScript.OnClickDeposit
= "ok"
> get GameManager.dataNew.cash
= 6
> pref BankCash
= 4
> text bankPanelInfo.bankCashText
= "4"
> type inputFieldText 5
= "ok"
> press JobsPanelScript.OnClickWithdraw
= "ok"
> text infoPanelText
= "Not enough in the bank"
> get GameManager.dataNew.bankCash
= 4
> press JobsPanelScript.OnClickBack bankPanel
= "ok"
> text topPanelInfo.bankCashText
= "4"
# Working on until health runs low, and then out.
> press JobsPanelScript.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> get GameManager.dataNew.health
= 23
> wait 2
= "ok"
> visible infoPanel
= false
> press JobsPanelScript.OnClickJob2
= "ok"
> text infoPanelText
= "Low health, treat yourself"
> visible infoPanel
= true
> press JobsPanelScript.OnClickJob2
= "ok"
> press JobsPanelScript.OnClickJob2
= "ok"
> get GameManager.dataNew.health
= 5
> adcalls
> press JobsPanelScript.OnClickJob2
= "ok"
> visible diePanel
= true
> text dieReasonText
= "You Died Because of a Heart Attack"
> shown officeJobsPanel
= false
> visible topPanel
= false
> pref Name
= ""
# The day the fatal job was worked counts, though the death came before it passed.
> text dieSummaryText
~ "Reached 18 years 25 days, worked 26 days\n
# No interstitial covers the death panel, and no message either.
> adcalls
= []
> visible infoPanel
= false
# The fatal job does not age the new life: it starts on its first day.
> get GameManager.dataNew.player.days
= 0
> get GameManager.dataNew.cash
= 5
> get GameManager.dataNew.bankCash
= 0
> icon transportContent 1
= "cross"
# A rewarded video brings the character back with a screen to act on.
> ad video loaded
= "ok"
> press GameManager.WatchVide
= "ok"
> adcalls
~ "video.show"
> ad video rewarded 50 coins
= "ok"
> visible diePanel
= false
> visible mainPanel
= true
> visible topPanel
= true
> visible bottomPanel
= true
> get GameManager.currentPanel
= "mainPanel"
> get GameManager.dataNew.health
= 150
> pref Hunger
= 150
> text topPanelInfo.cashText
= "5"
> press GameManager.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> get GameManager.dataNew.cash
= 6
> get GameManager.dataNew.player.name
= "Alex"
# The revived life is the same character: the next start goes on with it.
@reopen
> visible playerInfoPanel
= false
> visible mainPanel
= true
> get GameManager.dataNew.player.name
= "Alex"
> get GameManager.dataNew.cash
= 6
> text topPanelInfo.cashText
= "6"
> log
= []
