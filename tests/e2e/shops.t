# The shops of a life: the main screen's summary, food and medicine, the
# items shop with its rented lodging, and the skills, which all survive
# closing the game.
> type nameText Alex
= "ok"
> press GameManager.OnClickChooseAvatar 2
= "ok"
> press GameManager.OnClickProceed
= "ok"
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> visible mainPanel
= true
> text ageText
= "18 Years 0 Days"
> text educationText
= "none"
> text transportText
= "Barefoot"
> text lodgingText
= "Park Bench"
> picture avatarImage
= "Profile2"
> get MainPanelScript.hungerGain[0]
= 20
> get ItemsPanelScript.lodgingNames[1]
= "You rented a Basement for 30 days"

# A full stomach refuses food without a word or a click.
> press MainPanelScript.OnClickHunger
= "ok"
> visible mainPanel
= false
> visible topPanel
= false
> log
> press MainPanelScript.OnClickBuyFood 0
= "ok"
> log
= ["already full"]
> shown infoPanel
= false
> press MainPanelScript.OnClickBack hungerPanel
= "ok"

# One job makes room for a meal.
> press GameManager.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJobs
= "ok"
> press JobsPanelScript.OnClickJob1
= "ok"
> press JobsPanelScript.OnClickBack officeJobsPanel
= "ok"
> press GameManager.OnClickMain
= "ok"
> text mainPanelInfo.hungerText
= "145 / 150"
> text mainPanelInfo.cashText
= "6"
> press MainPanelScript.OnClickHunger
= "ok"
> press MainPanelScript.OnClickBuyFood 0
= "ok"
> get GameManager.dataNew.hunger
= 150
> pref Hunger
= 150
> get GameManager.dataNew.health
= 141
> pref Cash
= 4
> text hungerPanelInfo.hungerText
= "150 / 150"
> text hungerPanelInfo.healthText
= "141 / 150"
# The main screen and the top bar learn of it on the way back.
> text mainPanelInfo.cashText
= "6"
> press MainPanelScript.OnClickBack hungerPanel
= "ok"
> text mainPanelInfo.cashText
= "4"
> text topPanelInfo.cashText
= "4"

# Medicine the character cannot pay for.
> press MainPanelScript.OnClickHealth
= "ok"
> press MainPanelScript.OnClickBuyMedicine 3
= "ok"
> text infoPanelText
= "Not enough cash"
> get GameManager.dataNew.cash
= 4
# A medicine that does not exist is refused with a log line only.
> log
> call MainPanelScript.OnClickBuyMedicine 99
= "ok"
> log
~ "there is no medicine number 99"
> get GameManager.dataNew.health
= 141
> press MainPanelScript.OnClickBack healthPanel
= "ok"

# Money for the shops.
> call GameManager.PurchaseCoins 100000
= "ok"
> wait 5
= "ok"
> text topPanelInfo.cashText
= "100004"

# Lodging: the first is owned from the start, the basement is rented for 30 days.
> press GameManager.OnClickItems
= "ok"
> press ItemsPanelScript.OnClickLodging
= "ok"
> press ItemsPanelScript.OnClickBuyLodging 0
= "ok"
> text infoPanelText
= "You've already bought it"
> adcalls
> press ItemsPanelScript.OnClickBuyLodging 1
= "ok"
> text infoPanelText
= "You rented a Basement for 30 days"
> icon lodgingContent 1
= "tick"
> pref Lodging1
= 1
> pref CurrentLodging
= 1
> pref DaysInRent
= 30
> adcalls
~ "interstitial.isloaded"
> text lodgingPanelInfo.cashText
= "99964"
> text topPanelInfo.cashText
= "100004"
> press ItemsPanelScript.OnClickBack lodgingPanel
= "ok"
> text topPanelInfo.cashText
= "99964"

# Transport: the last one bought is the current one.
> press GameManager.OnClickInfo
= "ok"
> press ItemsPanelScript.OnClickTransport
= "ok"
> press ItemsPanelScript.OnClickBuyTransport 5
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press ItemsPanelScript.OnClickBuyTransport 2
= "ok"
> text infoPanelText
= "You bought a Bicycle"
> get GameManager.dataNew.currentTransport
= 2
> call ItemsPanelScript.OnClickBuyTransport 7
= "ok"
> get GameManager.dataNew.cash
= 69904
> press ItemsPanelScript.OnClickBack transportPanel
= "ok"

# A weapon leaves lodging and transport alone.
> press GameManager.OnClickInfo
= "ok"
> press ItemsPanelScript.OnClickWeapons
= "ok"
> press ItemsPanelScript.OnClickBuyWeapon 0
= "ok"
> text infoPanelText
= "You bought a Knife"
> get GameManager.dataNew.currentLodging
= 1
> get GameManager.dataNew.currentTransport
= 2
> press ItemsPanelScript.OnClickBack weaponsPanel
= "ok"

# Degrees in order; criminal skills in any order.
> press GameManager.OnClickEducation
= "ok"
> press SkillsPanelScript.OnClickEducation
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press SkillsPanelScript.OnClickUnlockEducationSkills 2
= "ok"
> text infoPanelText
= "Complete the earlier degrees first"
> pref EducationSkills2
= 0
> press SkillsPanelScript.OnClickUnlockEducationSkills 0
= "ok"
> icon educationContent 0
= "tick"
> pref CurrentEducation
= 0
> pref EducationSkills0
= 1
> press SkillsPanelScript.OnClickUnlockEducationSkills 0
= "ok"
> text infoPanelText
= "You've already unlocked it"
> press SkillsPanelScript.OnClickBack educationPanel
= "ok"
> press GameManager.OnClickInfo
= "ok"
> press SkillsPanelScript.OnClickCriminalSkills
= "ok"
> press SkillsPanelScript.OnClickUnlockCriminalSkills 3
= "ok"
> icon crimminalSkillsContent 3
= "tick"
> text criminalSkillsPanelInfo.cashText
= "68324"
> press SkillsPanelScript.OnClickBack criminalSkillsPanel
= "ok"
> press GameManager.OnClickMain
= "ok"
> text educationText
= "Basic Mathematics"
> text transportText
= "Bicycle"
> text lodgingText
= "Rent Basement"

# Everything bought and unlocked is still there after closing the game.
@reopen
> visible mainPanel
= true
> text educationText
= "Basic Mathematics"
> text transportText
= "Bicycle"
> text lodgingText
= "Rent Basement"
> picture avatarImage
= "Profile2"
> icon educationContent 0
= "tick"
> icon educationContent 1
= "cross"
> icon crimminalSkillsContent 3
= "tick"
> icon transportContent 5
= "tick"
> icon weaponContent 0
= "tick"
> get GameManager.dataNew.criminalSkills[3]
= 1
> get GameManager.dataNew.cash
= 68324
