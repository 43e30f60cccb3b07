# Death and restart: a character works until weak, dies of a heart attack
# at the food shop, and the player restarts with a new character.
> press GameManager.OnClickGenderChange
= "ok"
> text genderText
= "Female"
> press GameManager.OnClickChooseAvatar 6
= "ok"
> press GameManager.OnClickProceed
= "ok"
> text infoPanelText
= "Please enter a name"
> type nameText Kim
= "ok"
> press GameManager.OnClickProceed
= "ok"
> pref Gender
= "Female"
> pref Avatar
= 6
# The refusal's message still lies over the tutorial: a tap puts it away
# and reaches nothing beneath.
> press Tutorial.OnClick
!
> press GameManager.OnClickInfo
= "ok"
> visible tutorialPage0
= true
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> press GameManager.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJobs
= "ok"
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
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> get GameManager.dataNew.health
= 5
> get GameManager.dataNew.hunger
= 5
> get GameManager.dataNew.player.days
= 29
> text infoPanelText
= "Low health, treat yourself"
> press JobsPanelScript.OnClickBack officeJobsPanel
= "ok"
> press GameManager.OnClickMain
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press MainPanelScript.OnClickHunger
= "ok"
# Cheap noodles cost health: the second bowl is one too many.
> press MainPanelScript.OnClickBuyFood 0
= "ok"
> get GameManager.dataNew.health
= 1
> press MainPanelScript.OnClickBuyFood 0
= "ok"
> visible diePanel
= true
> text dieReasonText
= "You Died Because of a Heart Attack"
> pref Name
= ""
> pref Avatar
= 0
# No message from the fatal purchase lies over the death panel.
> visible infoPanel
= false
# "Start a New Life" answers at once with an empty creation screen; the
# death's interstitial is asked for then, not over the death panel, and a
# second press has nothing left to restart.
> log
> press GameManager.RestartLife
= "ok"
> visible diePanel
= false
> visible playerInfoPanel
= true
> get GameManager.currentPanel
= "playerInfoPanel"
> text nameText
= ""
> log
= ["Start career","Interstitial is not ready yet"]
> press GameManager.RestartLife
!
> call GameManager.RestartLife
= "ok"
> wait 3
= "ok"
> log
= []
# Character creation stands alone: no shop or bar over it, no portrait chosen.
> visible hungerPanel
= false
> visible topPanel
= false
> visible bottomPanel
= false
> picture avatarImageInfo
= null
> icon lodgingContent 0
= "tick"
> icon transportContent 1
= "cross"
> type nameText Sam
= "ok"
> press GameManager.OnClickProceed
= "ok"
> text infoPanelText
= "Please choose a portrait"
> press GameManager.OnClickGenderChange
= "ok"
> text genderText
= "Male"
> press GameManager.OnClickInfo
= "ok"
> press GameManager.OnClickChooseAvatar 3
= "ok"
> picture avatarImageInfo
= "Profile3"
> press GameManager.OnClickProceed
= "ok"
> visible tutorialPanel
= true
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> visible mainPanel
= true
> get GameManager.dataNew.player.name
= "Sam"
> get GameManager.dataNew.cash
= 5
> get GameManager.dataNew.health
= 150
> get GameManager.dataNew.player.days
= 0
@reopen
> visible mainPanel
= true
> pref Name
= "Sam"
> pref Gender
= "Male"
> pref Avatar
= 3
> picture avatarImage
= "Profile3"
