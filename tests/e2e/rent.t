# A rent lasts only while the player lives there: moving to the other
# rented lodging gives the first back at once, and the second runs out on
# its own day, so no rented lodging is kept for ever.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 2
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> call GameManager.PurchaseCoins 1000
> wait 5
> press GameManager.OnClickItems
> press ItemsPanelScript.OnClickLodging
> press ItemsPanelScript.OnClickBuyLodging 1
= "ok"
> icon lodgingContent 1
= "tick"
> pref DaysInRent
= 30
# The rented rows say how long a rent lasts.
> text lodgingRow1.term
= "$40 for 30 days"
> text lodgingRow2.term
= "$150 for 30 days"
> press GameManager.OnClickInfo
> press ItemsPanelScript.OnClickBuyLodging 2
= "ok"
> icon lodgingContent 1
= "cross"
> pref Lodging1
= 0
> get GameManager.dataNew.lodging[1]
= 0
> icon lodgingContent 2
= "tick"
> pref CurrentLodging
= 2
> pref DaysInRent
= 30
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> call GameManager.Age
> get GameManager.dataNew.lodging[2]
= 1
# The main screen shows the days left on the rent, and whose life it is.
> press ItemsPanelScript.OnClickBack lodgingPanel
> press GameManager.OnClickMain
> text playerNameText
= "Alex"
> visible rentText
= true
> text rentText
= "1 day left"
> call GameManager.Age
> press GameManager.OnClickItems
> press ItemsPanelScript.OnClickLodging
> get GameManager.dataNew.lodging[2]
= 0
> icon lodgingContent 2
= "cross"
> pref CurrentLodging
= 0
# Neither rent keeps the jobs it opened, and the main screen shows no rent.
> press ItemsPanelScript.OnClickBack lodgingPanel
> press GameManager.OnClickMain
> visible rentText
= false
> press GameManager.OnClickJobs
> press JobsPanelScript.OnClickJobs
> wait 2
> press JobsPanelScript.OnClickJob3
= "ok"
> pref Days
= 30
> text infoPanelText
~ Rent Basement
@reopen
> get GameManager.dataNew.lodging[1]
= 0
> get GameManager.dataNew.lodging[2]
= 0
