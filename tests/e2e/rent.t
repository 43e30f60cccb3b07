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
> call GameManager.Age
> get GameManager.dataNew.lodging[2]
= 0
> icon lodgingContent 2
= "cross"
> pref CurrentLodging
= 0
# Neither rent keeps the jobs it opened.
> press ItemsPanelScript.OnClickBack lodgingPanel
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
