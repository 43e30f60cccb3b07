# Messages and refusals a player can read: each message keeps its two
# seconds, a full need says why nothing was bought, and a name of blanks
# is no name.
> type nameText    
= "ok"
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
= "ok"
> text infoPanelText
= "Please enter a name"
> visible playerInfoPanel
= true
> pref Name
= ""
> press GameManager.OnClickInfo
> type nameText Alex
> press GameManager.OnClickProceed
= "ok"
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
# A message shown a second after another has its own two seconds.
> call GameManager.HealthLow
> wait 1
> call GameManager.HungerLow
> wait 1.5
> visible infoPanel
= true
> text infoPanelText
= "Low hunger, feed yourself"
> wait 0.5
> visible infoPanel
= false
# Food with hunger full spends nothing; the feedback line says why.
> press MainPanelScript.OnClickHunger
> press MainPanelScript.OnClickBuyFood 0
= "ok"
> get GameManager.dataNew.cash
= 5
> pref Cash
= 5
> visible feedbackText
= true
> text feedbackText
= "You are not hungry: hunger is already full"
> visible infoPanel
= false
