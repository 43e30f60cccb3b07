# A coin pack: cash at once, the confirmation for five seconds, then the
# main screen with both bars.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> press GameManager.OnClickSettings
> press SettingsPanelScript.OnClikcStore
> clicks
= 4
> press GameManager.PurchaseCoins 100
= "ok"
> get GameManager.dataNew.cash
= 105
> pref Cash
= 105
> text topPanelInfo.cashText
= "105"
> text infoPanelText
= "Congratulations, you bought 100 coins"
> visible infoPanel
= true
> visible iapPanel
= false
> clicks
= 4
# The store panel is gone: its packs cannot be pressed again meanwhile.
> press GameManager.PurchaseCoins 500
!
> wait 4.9
> visible mainPanel
= false
> visible infoPanel
= true
> wait 0.1
> visible infoPanel
= false
> visible mainPanel
= true
> visible topPanel
= true
> visible bottomPanel
= true
> visible settingsPanel
= false
> get GameManager.currentPanel
= "mainPanel"
> text mainPanelInfo.cashText
= "105"
# A pack that would pass the int range stops at the limit.
> call GameManager.PurchaseCoins 2147483647
> get GameManager.dataNew.cash
= 2147483647
> pref Cash
= 2147483647
