# A job that empties hunger ends the life of starvation at that job, even
# while health is low too: the low-health warning no longer hides it.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 2
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
# Painkillers cost a little hunger and heal past a job's cost: twice after
# a job or two, they leave health 20 points above hunger.
> press GameManager.OnClickJobs
> press JobsPanelScript.OnClickJobs
> press JobsPanelScript.OnClickJob1
> press JobsPanelScript.OnClickBack officeJobsPanel
> press GameManager.OnClickMain
> press MainPanelScript.OnClickHealth
> press MainPanelScript.OnClickBuyMedicine 0
= "ok"
> press MainPanelScript.OnClickBack healthPanel
> press GameManager.OnClickJobs
> press JobsPanelScript.OnClickJobs
> press JobsPanelScript.OnClickJob1
> press JobsPanelScript.OnClickBack officeJobsPanel
> press GameManager.OnClickMain
> press MainPanelScript.OnClickHealth
> press MainPanelScript.OnClickBuyMedicine 0
= "ok"
> get GameManager.dataNew.health
= 150
> get GameManager.dataNew.hunger
= 130
> press MainPanelScript.OnClickBack healthPanel
> press GameManager.OnClickJobs
> press JobsPanelScript.OnClickJobs
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> press JobsPanelScript.OnClickJob1
= "ok"
> wait 2
> get GameManager.dataNew.health
= 25
> get GameManager.dataNew.hunger
= 5
# Health 20 and hunger 0: starvation, not a warning.
> press JobsPanelScript.OnClickJob1
= "ok"
> visible diePanel
= true
> text dieReasonText
= "You Died Because of Starvation"
> shown infoPanel
= false
